#pragma once
// The backstage view of the main window (the application button's pages): the entries placed there by the entry
// table, grouped into their pages (users, the company with its registered data, the user's settings), the usage
// agreement, the about page and the commands at the foot ("退出系统").

#include "forms/EntryTable.h"

#include <QHash>
#include <QObject>
#include <QString>

struct AppContext;
class QAction;
class QLabel;
class QTextBrowser;
class QVBoxLayout;
class QWidget;

namespace ui {
class Backstage;
}

class TMainBackstage : public QObject {
    Q_OBJECT
public:
    // Builds the view; `actionOf` gives the action of a shown entry (null: not shown).
    TMainBackstage(AppContext& context, const forms::EntryTable& entries,
                   const std::function<QAction*(const QString& id)>& actionOf, const QColor& accent,
                   QWidget* parent);

    ui::Backstage* view() const { return m_view; }
    // The read-only company data of the page "企业信息", by field name (DocNum, Name, ...).
    const QHash<QString, QLabel*>& companyLabels() const { return m_companyLabels; }
    QTextBrowser* agreement() const { return m_agreement; }
    QTextBrowser* about() const { return m_about; }

    // Shows the session's company record on the page "企业信息".
    void fillCompanyPage();

    // The texts of the user agreement and the about page.
    static QString agreementText();
    static QString aboutHtml();

private:
    void addCompanyData(QWidget* content, QVBoxLayout* layout);
    void openSiteStartPage();

    AppContext& m_context;
    ui::Backstage* m_view = nullptr;
    QHash<QString, QLabel*> m_companyLabels;
    QTextBrowser* m_agreement = nullptr;
    QTextBrowser* m_about = nullptr;
};
