#pragma once
// TFrmMain: the ribbon main window, made by the start-up routine after a successful login and alive until the
// program ends. The status bar shows the title with the version, a news ticker and the logged-in notice; a
// delayed start-up step opens the dashboard, asks for missing invoice data and shows the automatic notice;
// closing asks first and stops the chat threads.
//
// What it shows comes from the form registry (forms/FormRegistry.h) that the subsystems filled: its buttons from
// the entry table (the frame's own entries, MainEntries.h, and the subsystems'), its backstage view from the
// entries placed there (MainBackstage.h), and its list forms, tabs with a merged ribbon context, through the
// list-form host (ListFormHost.h). No entry is named here; an entry whose form is not registered is not shown.

#include "forms/FormRegistry.h"
#include "frame/MainWindowLogic.h"

#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>

#include <memory>

struct AppContext;
class QMdiArea;
class QSplitter;
class QTabWidget;
class QTextBrowser;
class QTimer;
class TListFormHost;
class TMainBackstage;

namespace ui {
class Backstage;
class RibbonBar;
class RibbonContext;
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

class TFrmMain : public QMainWindow, public forms::EntryHost {
    Q_OBJECT
public:
    // With the form registry of the context.
    explicit TFrmMain(AppContext& context, QWidget* parent = nullptr);
    TFrmMain(AppContext& context, const forms::FormRegistry& registry, QWidget* parent = nullptr);
    ~TFrmMain() override;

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
    QAction* entryAction(const QString& id) const { return m_actions.value(id); }

    // ---- Opening forms ---------------------------------------------------------------------------------------
    // Opens a business list form as MDI child after the right check its registration names. An open one comes to
    // the front with its ribbon context (and reloads when its registration asks for it). Unknown ids do nothing.
    void OpenFunction(int FunctionID) override;
    // Brings an open list form of the id to the front (activating its ribbon context) or makes a new one, with
    // no right check (the dashboard and the enquiry forms open lists this way). Null when the id is not
    // registered. `wasOpen` tells which of the two happened.
    QWidget* showListForm(const QString& id, bool* wasOpen = nullptr) override;
    // The open list form of an id (the one in front when there are several), or null.
    QWidget* findListForm(const QString& id) const;
    // Runs an entry as its ribbon, quick-access or backstage button does (with its right check).
    void runEntry(const QString& id) override;

    // The list form shown at the start and whenever the user returns to the tab "主界面".
    static inline const QString kHomeListForm = QStringLiteral("Dashboard");
    // The entry the start-up step offers when the company's invoice data are missing.
    static inline const QString kCompanyInfoEntry = QStringLiteral("CompanyInfo");

    // The ribbon context of the active child; null while the active child has none.
    ui::RibbonContext* mergedContext() const;
    void activateMergedContext();

    // The right-hand area with the chat contacts.
    void openContactsPanel() override;
    bool isContactsPanelOpen() const;

    const forms::FormRegistry& registry() const { return m_forms; }
    AppContext& context() const override { return m_context; }
    QWidget* dialogParent() override { return this; }

public slots:
    void tmrDelayStartupTimer();
    void tmrNoticeTimer();
    void stbPanelNewsClick();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void buildActions();
    void buildRibbon();
    void buildStatusBar();
    void buildCentre();
    void loadNews();
    void ribbonTabChanged(int index);
    void showDashboard();
    void tickerSeen(bool seen);

    AppContext& m_context;
    const forms::FormRegistry& m_forms;
    QHash<QString, QAction*> m_actions;
    std::shared_ptr<forms::IContactsPanel> m_contacts;
    QWidget* m_contactsPage = nullptr;
    std::unique_ptr<TListFormHost> m_listForms;
    TMainBackstage* m_backstage = nullptr;
    int m_delayStartupTag = 0;
    bool m_closeConfirmed = false;
    bool m_tickerWaiting = false;  // stopped while the window is hidden or minimised
    mainwindow::NewsTicker m_ticker;
};
