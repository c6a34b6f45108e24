#pragma once
// TFrmMain: the ribbon main window, made by the start-up routine after a successful login and alive until the
// program ends. The business list forms open inside it as tabs, one instance each, and the active one's ribbon
// tabs show as a yellow context; every other business form opens from here as a modal dialog. Most entries ask
// the session's rights check first. The status bar shows the title with the version, a news ticker and the
// logged-in notice; a delayed start-up step opens the dashboard, asks for missing invoice data and shows the
// automatic notice; closing asks first and stops the chat threads.
//
// The forms of the other subsystems come from a form registry (frame/FormRegistry.h); an entry whose form is not
// registered is not shown.

#include "frame/FormRegistry.h"
#include "frame/MainWindowLogic.h"

#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include <memory>

struct AppContext;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTextBrowser;
class QTimer;

namespace ui {
class Backstage;
class RibbonBar;
class RibbonContext;
class RibbonPage;
}  // namespace ui

// A status-bar label that reports clicks.
class TClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    // With the program's form registry.
    explicit TFrmMain(AppContext& context, QWidget* parent = nullptr);
    TFrmMain(AppContext& context, const forms::FormRegistry& registry, QWidget* parent = nullptr);
    ~TFrmMain() override;

    using Entry = mainwindow::Entry;

    // ---- State -----------------------------------------------------------------------------------------------
    QString FBlHisID;      // the company's invoice-data history id; empty: no invoice data yet
    QString FHldCaption;   // the automatic notice chosen at creation (empty: none)
    QString FHldContent;
    QStringList FslTitle;           // the news titles at creation, in table order
    QList<QDateTime> FslStartDate;  // their start dates
    // 0-based index of the news item the ticker shows next.
    int FslNewsindex() const { return m_ticker.nextIndex(); }
    // 0 until the delayed start-up step has run, 1 afterwards.
    int delayStartupTag() const { return m_delayStartupTag; }

    // ---- Controls --------------------------------------------------------------------------------------------
    ui::RibbonBar* ribbon = nullptr;
    ui::Backstage* backstage = nullptr;
    QMdiArea* mdiArea = nullptr;
    QSplitter* splitterRight = nullptr;  // the MDI area and the right-hand page control
    QTabWidget* pcRight = nullptr;       // tabs on the right; its page " 朵朵慧问讯 " holds the contacts
    QLabel* stbPanelTitle = nullptr;     // panel 0
    TClickLabel* stbPanelNews = nullptr; // panel 1, the ticker
    QLabel* stbPanelLogin = nullptr;     // panel 2
    QTimer* tmrDelayStartup = nullptr;   // 200 ms, once after the first activation
    QTimer* tmrNotice = nullptr;         // 5 s, the ticker
    QTextBrowser* txtAgreement = nullptr;
    QTextBrowser* txtAbout = nullptr;
    // The read-only company data of the backstage page "企业信息", by field name (DocNum, Name, ...).
    QHash<QString, QLabel*> companyLabels;

    // The action behind an entry (ribbon, quick access and backstage share it); null when not shown.
    QAction* entryAction(Entry entry) const { return m_actions.value(int(entry)); }

    // ---- Opening forms ---------------------------------------------------------------------------------------
    // Opens a business list form as MDI child after its right check (ids 21, 24, 25, 29, 30, 31, 32). An open
    // one comes to the front with its ribbon context; 24 also reloads its list. Unknown ids do nothing.
    void OpenFunction(int FunctionID);
    // Brings an open list form of the kind to the front (activating its ribbon context) or makes a new one, with
    // no right check (the dashboard and the enquiry forms open lists this way). Null when the kind is not
    // registered. `wasOpen` tells which of the two happened.
    QWidget* showListForm(forms::ListForm kind, bool* wasOpen = nullptr);
    // The open list form of a kind (the one in front when there are several), or null.
    QWidget* findListForm(forms::ListForm kind) const;
    // Runs an entry as its ribbon, quick-access or backstage button does (with its right check).
    void runEntry(Entry entry);

    // The ribbon context of the active child; null while the active child has none.
    ui::RibbonContext* mergedContext() const { return m_merged.get(); }
    void activateMergedContext();

    // The right-hand area with the chat contacts.
    void openContactsPanel();
    bool isContactsPanelOpen() const;

    const forms::FormRegistry& registry() const { return m_forms; }
    AppContext& context() const { return m_context; }

    // The texts of the user agreement and the about page.
    static QString agreementText();
    static QString aboutHtml();

public slots:
    void tmrDelayStartupTimer();
    void tmrNoticeTimer();
    void stbPanelNewsClick();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void buildActions();
    void buildRibbon();
    void buildBackstage();
    QWidget* buildUserPage();
    QWidget* buildCompanyPage();
    QWidget* buildSettingsPage();
    void buildStatusBar();
    void buildCentre();
    void fillCompanyPage();
    void loadNews();
    bool entryAvailable(Entry entry) const;

    bool checkEntryRight(Entry entry);
    void doEntry(Entry entry);
    void runRefreshList(const forms::Factory<forms::IRefreshListForm>& factory);
    void runCompanyRegistration();
    forms::CompanyRegistration companyRegistration() const;
    QWidget* createListForm(forms::ListForm kind);
    void raiseListForms(forms::ListForm kind);

    void ribbonTabChanged(int index);
    void subWindowActivated(QMdiSubWindow* window);
    void mergeChildRibbon(QMdiSubWindow* window);
    void clearMergedRibbon();
    void showDashboard();
    void openSiteStartPage();

    AppContext& m_context;
    const forms::FormRegistry& m_forms;
    QHash<int, QAction*> m_actions;
    QSet<int> m_makingListForms;  // list form kinds whose factory runs (they may load from the server)
    std::unique_ptr<forms::IContactsPanel> m_contacts;
    QWidget* m_contactsPage = nullptr;
    std::unique_ptr<ui::RibbonContext> m_merged;  // RibbonMergedObjects: deleting it takes the tabs off
    QPointer<QMdiSubWindow> m_mergedFor;
    bool m_changingContext = false;  // tab changes made by merging are not the user's
    int m_delayStartupTag = 0;
    bool m_closeConfirmed = false;
    mainwindow::NewsTicker m_ticker;
};
