/*
 * Builds and runs the ribbon main window. The constructor calls FormCreate, which creates the two
 * timers, then the entry actions, the central area (ribbon above a splitter holding the MDI area
 * and the right-hand contacts area), the ribbon tabs, the backstage, the status bar and the news;
 * these steps must keep this order, because each one uses what the step before it made. The first
 * window activation starts a 200 ms single-shot timer that runs the delayed start-up once, guarded
 * by m_delayStartupTag. That step opens the dashboard, may ask for invoice data, shows the
 * automatic notice and then starts the 5 s ticker, which pauses while the window is hidden.
 * Closing asks for confirmation, then stops the chat, the ticker and the session.
 */
#include "frame/uMain.h"

#include "forms/Dialogs.h"
#include "frame/ListFormHost.h"
#include "frame/MainBackstage.h"
#include "frame/kqPublic.Common.Information.h"
#include "frame/uBase.h"
#include "frame/uNewsDlg.h"
#include "forms/contracts/Chat.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/Backstage.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/Ribbon.h"
#include "platform/widgets/Teardown.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/IChatFacade.h"
#include "remote/Rights.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uApplicationDatabase.h"
#include "remote/uTools.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

// The ribbon's purple accent.
const QColor kAccent(0x6B, 0x3F, 0xA0);

// Shared by closeEvent (the exit question) and the start-up step (the invoice prompts), with
// kInformationCaption as the caption of both yes/no questions.
const QString kExitQuestion = QStringLiteral("您确定要退出 青枫鹿系统 吗？");
const QString kInformationCaption = QStringLiteral("信息");
const QString kInvoiceQuestion = QStringLiteral("开票信息还没有完善，需要立即去完善相关内容吗？");
const QString kInvoiceAskAdmin = QStringLiteral("开票信息还没有完善，请联系管理员登录系统完善相关内容。");

// The ribbon's tabs from the places of the shown entries: tabs and groups in the order of their first entry's
// position, the buttons of a group in the order of theirs.
QList<ui::RibbonTabSpec> ribbonTabs(const forms::EntryTable& table, const QHash<QString, QAction*>& actions)
{
    QList<ui::RibbonTabSpec> tabs;
    // Pairs one ribbon place with its entry's action; the pointer points into the entry table,
    // which outlives this call.
    struct Placed {
        const forms::RibbonPlace* place;
        QAction* action;
    };
    QList<Placed> placed;
    // Entries without an action (not shown) are skipped, and an entry with several places gives
    // one pair per place, so one action can sit in several groups.
    for (const forms::EntryDefinition& def : table.entries())
        if (QAction* action = actions.value(def.id))
            for (const forms::RibbonPlace& place : def.ribbon)
                placed.append({&place, action});
    // The sort is stable, so equal positions keep table order: with positions A=20, B=10, C=10 (B
    // before C in the table) the order becomes B, C, A, and B's tab and group are created first.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.place->position < b.place->position; });
    for (const Placed& p : placed) {
        // Tabs are matched by caption; a new caption is appended, so a tab's place follows the
        // smallest position among its entries.
        auto tab = std::find_if(tabs.begin(), tabs.end(),
                                [&](const ui::RibbonTabSpec& t) { return t.caption == p.place->tab; });
        if (tab == tabs.end())
            tab = tabs.insert(tabs.end(), ui::RibbonTabSpec{p.place->tab, {}});
        auto group = std::find_if(tab->groups.begin(), tab->groups.end(),
                                  [&](const ui::RibbonGroupSpec& g) { return g.caption == p.place->group; });
        if (group == tab->groups.end())
            group = tab->groups.insert(tab->groups.end(), ui::RibbonGroupSpec{p.place->group, {}});
        // Buttons go in sorted order, each with its place's large flag.
        group->items.append({p.action, p.place->large});
    }
    return tabs;
}

}  // namespace

void TClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first; a click is reported only for a left release inside the label,
    // so pressing and dragging out cancels it.
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

// Delegates with the context's own form registry.
TFrmMain::TFrmMain(AppContext& context, QWidget* parent)
    : TFrmMain(context, context.forms(), parent)
{
}

// m_forms is only a reference: the registry must outlive the window.
TFrmMain::TFrmMain(AppContext& context, const forms::FormRegistry& registry, QWidget* parent)
    : QMainWindow(parent)
    , m_context(context)
    , m_forms(registry)
{
    setObjectName(QStringLiteral("FrmMain"));
    setFont(formFont(12));
    setWindowState(Qt::WindowMaximized);
    resize(1280, 800);
    FormCreate();
}

TFrmMain::~TFrmMain()
{
    // Stopping the timers first keeps their slots from running during teardown.
    tmrNotice->stop();
    tmrDelayStartup->stop();
    // The children are destroyed after this body, and the base destructor hides the window: their last signals
    // must not reach the half-destroyed window.
    ui::disconnectChildrenFrom(this);
    // The merged tabs belong to the ribbon; the host takes them off before the ribbon goes.
    m_listForms.reset();
}

void TFrmMain::FormCreate()
{
    // 1. Caption, the standard translations, then the application title.
    setWindowTitle(QStringLiteral("青枫鹿系统"));
    setWindowTitle(ui::applicationTitle());

    // Started only by event() on an activation before the start-up step has run.
    tmrDelayStartup = new QTimer(this);
    tmrDelayStartup->setObjectName(QStringLiteral("tmrDelayStartup"));
    tmrDelayStartup->setInterval(200);
    tmrDelayStartup->setSingleShot(true);
    connect(tmrDelayStartup, &QTimer::timeout, this, &TFrmMain::tmrDelayStartupTimer);
    // Not single-shot: it repeats every 5 s once the start-up step or tickerSeen starts it.
    tmrNotice = new QTimer(this);
    tmrNotice->setObjectName(QStringLiteral("tmrNotice"));
    tmrNotice->setInterval(5000);
    connect(tmrNotice, &QTimer::timeout, this, &TFrmMain::tmrNoticeTimer);

    // 2. Ribbon, backstage, the MDI area with the right-hand area closed; the first tabs active.
    buildActions();
    // buildCentre creates the ribbon that buildRibbon then fills.
    buildCentre();
    buildRibbon();
    // The backstage gets a lookup for its actions, so its buttons share the ribbon's actions, and
    // it takes the accent that buildRibbon has set.
    m_backstage = new TMainBackstage(
        m_context, m_forms.entries, [this](const QString& id) { return entryAction(id); }, ribbon->accentColor(),
        this);
    backstage = m_backstage->view();
    txtAgreement = m_backstage->agreement();
    txtAbout = m_backstage->about();
    companyLabels = m_backstage->companyLabels();
    // This switch to tab 0 does not show the dashboard, because ribbonTabChanged ignores it while
    // m_delayStartupTag is 0.
    ribbon->setCurrentIndex(0);
    backstage->setCurrentIndex(0);

    // 3. Status bar.
    buildStatusBar();

    // 4. The company page and the invoice-data id.
    m_backstage->fillCompanyPage();
    // Read from the company table's current record; an empty value makes the start-up step ask for
    // the invoice data.
    FBlHisID = m_context.database().kbmtblCompany->value(u"BlHisID").toString();

    // 5, 6. The news for the ticker and the automatic notice.
    loadNews();
}

void TFrmMain::buildActions()
{
    for (const forms::EntryDefinition& def : m_forms.entries.entries()) {
        // An entry without a run action, or whose availability check fails, gets no action;
        // entryAction then returns null for it everywhere.
        if (!def.run || (def.available && !def.available()))
            continue;
        auto* action = new QAction(ui::glyphIcon(def.glyph), def.caption, this);
        action->setObjectName(def.caption);
        // Only the id is captured, so each trigger looks the entry up again in runEntry.
        const QString id = def.id;
        connect(action, &QAction::triggered, this, [this, id] { runEntry(id); });
        m_actions.insert(id, action);
    }
}

void TFrmMain::runEntry(const QString& id)
{
    const forms::EntryDefinition* def = m_forms.entries.find(id);
    // Ids without a shown action are refused as well, so code that calls runEntry cannot start a
    // hidden entry.
    if (!def || !def->run || !m_actions.contains(id))
        return;
    // A right granted since the login is asked of the server before the entry is refused.
    if (!def->rightId.isEmpty() && !m_context.database().CheckOperateRightsNow({def->rightId})) {
        // The entry's flag chooses which of the two refusal texts is shown.
        m_context.services().messageDlg(def->rightsAdminRefusal ? RightsGate::noRightsAdminText()
                                                                : RightsGate::noRightText(),
                                        ui::Icon::Warning, ui::Ok, this);
        return;
    }
    // The action may end in a modal loop in which the table is read again: it runs from a copy.
    const forms::EntryAction run = def->run;
    run(*this);
}

void TFrmMain::buildRibbon()
{
    ribbon->setApplicationButtonText(QStringLiteral("系统"));
    ribbon->setAccentColor(kAccent);
    // Quick-access buttons are added in table order, and only for entries that have an action.
    for (const forms::EntryDefinition& def : m_forms.entries.entries())
        if (QAction* action = def.quickAccess ? entryAction(def.id) : nullptr)
            ribbon->addQuickAccessAction(action);
    for (const ui::RibbonTabSpec& tab : ribbonTabs(m_forms.entries, m_actions))
        ribbon->addTab(tab);
    // The first tab always stays: its activation brings the dashboard back.
    if (ribbon->count() == 0)
        ribbon->addTab(ui::RibbonTabSpec{forms::places::kHomeTab, {}});
    connect(ribbon, &ui::RibbonBar::currentChanged, this, &TFrmMain::ribbonTabChanged);
    // The application button opens the backstage view made in FormCreate.
    connect(ribbon, &ui::RibbonBar::applicationButtonClicked, this, [this] { backstage->open(); });
}

void TFrmMain::buildCentre()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ribbon = new ui::RibbonBar(central);
    layout->addWidget(ribbon);

    splitterRight = new QSplitter(Qt::Horizontal, central);
    splitterRight->setObjectName(QStringLiteral("splitterRight"));
    splitterRight->setChildrenCollapsible(true);
    splitterRight->setHandleWidth(5);
    mdiArea = new QMdiArea(splitterRight);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setViewMode(QMdiArea::TabbedView);
    mdiArea->setTabsClosable(true);
    mdiArea->setTabsMovable(true);
    mdiArea->setDocumentMode(true);
    mdiArea->setBackground(QColor(0xF4, 0xF5, 0xF8));
    // The tabbed view's own tab bar is styled only if it is found.
    if (auto* tabs = mdiArea->findChild<QTabBar*>()) {
        tabs->setObjectName(QStringLiteral("mdiTabs"));
        tabs->setExpanding(false);
        tabs->setStyleSheet(QStringLiteral(
            "QTabBar { background: #eeeef2; }"
            // 2 px of top border and 23 px of content: tabs 25 px high.
            "QTabBar::tab { height: 23px; padding: 0 10px 0 14px; margin-right: 1px; background: #e2e2e8;"
            " border: 1px solid #cfcfd6; border-top: 2px solid #d8d8de; border-bottom: none; color: #333333; }"
            "QTabBar::tab:selected { background: white; border-top: 2px solid %1; color: #1f1f1f; }"
            "QTabBar::tab:hover:!selected { background: #ececf4; }").arg(kAccent.name()));
    }
    splitterRight->addWidget(mdiArea);
    // The host gets the MDI area and the ribbon to merge the list forms' context tabs into; the
    // destructor resets it explicitly.
    m_listForms = std::make_unique<TListFormHost>(m_context, m_forms, mdiArea, ribbon);

    pcRight = new QTabWidget(splitterRight);
    pcRight->setObjectName(QStringLiteral("pcRight"));
    pcRight->setTabPosition(QTabWidget::East);
    pcRight->setMinimumWidth(250);
    splitterRight->addWidget(pcRight);
    // The MDI area takes any extra width and cannot be collapsed; only the right-hand area can
    // close.
    splitterRight->setStretchFactor(0, 1);
    splitterRight->setCollapsible(0, false);
    // With no contacts panel (or no widget for it), the right-hand area is hidden.
    if (const auto contacts = m_forms.contracts.open<contracts::ContactsPanel>(m_context, pcRight)) {
        m_contacts = contacts->panel;
        m_contactsPage = m_contacts ? m_contacts->widget() : nullptr;
    }
    if (m_contactsPage) {
        pcRight->addTab(m_contactsPage, ui::glyphIcon(ui::Glyph::Chat), QStringLiteral(" 朵朵慧问讯 "));
        // Dragging the area open loads the contacts as the entry does.
        connect(splitterRight, &QSplitter::splitterMoved, this, [this] {
            const bool open = isContactsPanelOpen();
            if (open && !pcRight->property("wasOpen").toBool())
                m_contacts->panelOpening();
            pcRight->setProperty("wasOpen", open);
        });
    } else {
        pcRight->hide();
    }
    // The right-hand area starts at zero width, which means closed.
    splitterRight->setSizes({1, 0});
    // Closed, the area is no place for the focus: its controls leave the Tab round until it opens again.
    pcRight->setEnabled(false);
    // The filter watches its moves and resizes to enable it only while it is open.
    pcRight->installEventFilter(this);
    layout->addWidget(splitterRight, 1);
    setCentralWidget(central);
}

void TFrmMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    bar->setStyleSheet(QStringLiteral("QStatusBar { background: #f3f3f3; border-top: 1px solid #d6d6d6; }"
                                      "QStatusBar::item { border: none; }"));

    stbPanelTitle = new QLabel(bar);
    stbPanelTitle->setObjectName(QStringLiteral("stbPanelTitle"));
    stbPanelTitle->setAlignment(Qt::AlignCenter);
    stbPanelTitle->setMinimumWidth(175);
    stbPanelTitle->setContentsMargins(8, 0, 8, 0);
    // The window title was set in FormCreate's first step, so this call must follow that step.
    stbPanelTitle->setText(windowTitle() + QLatin1Char(' ') + VersionText(1, true));
    bar->addWidget(stbPanelTitle);

    auto* separator = new QFrame(bar);
    separator->setFrameShape(QFrame::VLine);
    separator->setStyleSheet(QStringLiteral("color: #d0d0d0;"));
    bar->addWidget(separator);

    stbPanelNews = new TClickLabel(bar);
    stbPanelNews->setObjectName(QStringLiteral("stbPanelNews"));
    QFont newsFont = stbPanelNews->font();
    newsFont.setBold(true);
    newsFont.setUnderline(true);
    stbPanelNews->setFont(newsFont);
    stbPanelNews->setStyleSheet(QStringLiteral("color: #3b2a7a;"));
    stbPanelNews->setCursor(Qt::PointingHandCursor);
    stbPanelNews->setContentsMargins(8, 0, 8, 0);
    connect(stbPanelNews, &TClickLabel::clicked, this, &TFrmMain::stbPanelNewsClick);
    // A stretch of 1 lets the ticker fill the space between the title and the login box.
    bar->addWidget(stbPanelNews, 1);

    auto* loginBox = new QWidget(bar);
    loginBox->setMinimumWidth(175);
    auto* loginLayout = new QHBoxLayout(loginBox);
    loginLayout->setContentsMargins(8, 0, 10, 0);
    loginLayout->setSpacing(6);
    auto* loginIcon = new QLabel(loginBox);
    loginIcon->setPixmap(ui::glyphIcon(ui::Glyph::User).pixmap(16, 16));
    loginLayout->addWidget(loginIcon);
    stbPanelLogin = new QLabel(QStringLiteral("已成功登录青枫鹿系统"), loginBox);
    stbPanelLogin->setObjectName(QStringLiteral("stbPanelLogin"));
    loginLayout->addWidget(stbPanelLogin);
    bar->addPermanentWidget(loginBox);
}

void TFrmMain::loadNews()
{
    TdmApplicationDatabase* db = &m_context.database();
    // loadNews appends, so running it again would duplicate FslTitle and FslStartDate.
    const QList<mainwindow::NewsItem> news = mainwindow::readNews(*db->kbmtblNews);
    for (const mainwindow::NewsItem& item : news) {
        FslTitle << item.title;
        FslStartDate << item.startDate;
    }
    m_ticker = mainwindow::NewsTicker(FslTitle, FslStartDate);
    // The returned index points into news; with no result, FHldCaption stays empty and the
    // start-up step shows no notice.
    if (const auto chosen = mainwindow::chooseAutoNotice(news, db->LastEnterDate, db->ServerDate)) {
        FHldCaption = news[*chosen].title;
        FHldContent = news[*chosen].content;
    }
}

bool TFrmMain::event(QEvent* event)
{
    // Only the first activations start the timer: once the step has run, or while the timer is
    // pending, activations are ignored.
    if (event->type() == QEvent::WindowActivate && m_delayStartupTag == 0 && !tmrDelayStartup->isActive())
        tmrDelayStartup->start();
    // The base handles the event first, so isVisible and isMinimized already reflect the new
    // state.
    const bool done = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Hide:
        tickerSeen(false);
        break;
    case QEvent::Show:
    case QEvent::WindowStateChange:
        tickerSeen(isVisible() && !isMinimized());
        break;
    default:
        break;
    }
    return done;
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // The splitter closes the right-hand area by moving it out of sight (its handle stays to drag it open again).
    if (watched == pcRight && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        pcRight->setEnabled(isContactsPanelOpen());
    // The event is passed on, never consumed.
    return QMainWindow::eventFilter(watched, event);
}

void TFrmMain::tickerSeen(bool seen)
{
    // Nobody reads the ticker of a hidden or minimised window: it waits, and goes on from its item when the
    // window is back. (The window changes state while it is made, before there is a ticker.)
    if (!tmrNotice)
        return;
    // Only a running ticker is paused and marked as waiting, so a Show before the start-up step
    // cannot start it early.
    if (!seen && tmrNotice->isActive()) {
        tmrNotice->stop();
        m_tickerWaiting = true;
    } else if (seen && m_tickerWaiting) {
        m_tickerWaiting = false;
        tmrNotice->start();
    }
}

void TFrmMain::tmrDelayStartupTimer()
{
    // The tag guard makes the step run at most once.
    tmrDelayStartup->stop();
    if (m_delayStartupTag != 0)
        return;
    // The tag is set before any dialog, so activations during those modal dialogs cannot run the
    // step again.
    m_delayStartupTag = 1;

    showDashboard();

    const auto askForInvoiceDetails = [this] {
        // A non-administrator is only told to contact the administrator; the entry is not offered.
        if (!rights::isAdministratorAccount(m_context.remote().UserAccount())) {
            m_context.services().messageDlg(kInvoiceAskAdmin, ui::Icon::Information, ui::Ok, this);
            return;
        }
        const auto yes = forms::unlessClosed(this, [this] {
            return std::optional(m_context.services().askYesNo(kInvoiceQuestion, kInformationCaption, this));
        });
        // An empty result counts as no.
        if (yes.value_or(false))
            runEntry(kCompanyInfoEntry);
    };
    // When survives reports false, the notice and the ticker are skipped.
    if (FBlHisID.isEmpty() && !forms::survives(this, askForInvoiceDetails))
        return;

    const auto showHolidayNotice = [this] {
        TFrmInformation notice;
        notice.DisplayCaption = FHldCaption;
        notice.DisplayText = FHldContent;
        m_context.services().execDialog(&notice);
    };
    // The ticker starts when there is no notice, or after the notice when survives reports true.
    if (FHldCaption.isEmpty() || forms::survives(this, showHolidayNotice))
        tmrNotice->start();
}

void TFrmMain::tmrNoticeTimer()
{
    // While no user is logged in, the label keeps its current text.
    if (!m_context.remote().UserLogin())
        return;
    if (const auto text = m_ticker.step())
        stbPanelNews->setText(*text);
}

void TFrmMain::stbPanelNewsClick()
{
    TdmApplicationDatabase* db = &m_context.database();
    // An empty label means no news has been shown yet, so no dialog opens.
    if (stbPanelNews->text().isEmpty())
        return;
    TFrmNewsDlg dialog(*db->kbmtblNews, m_context);
    const int shown = m_ticker.shownIndex();
    // A negative index means nothing has been shown; otherwise the table's current record moves to
    // the shown title before ShowCurr.
    if (shown >= 0 && db->kbmtblNews->locate(u"Title", m_ticker.title(shown)))
        dialog.ShowCurr();
    m_context.services().execDialog(&dialog);
}

void TFrmMain::ribbonTabChanged(int index)
{
    // Only the user's own choice of "主界面" brings the dashboard back, not a context tab going away.
    if (m_listForms->changingContext() || m_delayStartupTag != 1 || index != 0)
        return;
    showDashboard();
}

void TFrmMain::showDashboard()
{
    showListForm(kHomeListForm);
}

QWidget* TFrmMain::showListForm(const QString& id, bool* wasOpen)
{
    return m_listForms->showListForm(id, wasOpen);
}

QWidget* TFrmMain::findListForm(const QString& id) const
{
    return m_listForms->findListForm(id);
}

ui::RibbonContext* TFrmMain::mergedContext() const
{
    return m_listForms->mergedContext();
}

void TFrmMain::activateMergedContext()
{
    m_listForms->activateMergedContext();
}

void TFrmMain::openContactsPanel()
{
    if (!m_contacts || !m_contactsPage)
        return;
    // The panel is told it is opening before the splitter opens it, as when it is dragged open.
    m_contacts->panelOpening();
    pcRight->setCurrentWidget(m_contactsPage);
    const int total = splitterRight->width();
    const int panel = qMax(300, pcRight->minimumWidth());
    // For a splitter 1280 wide with a minimum of 250, the panel gets 300, giving sizes {980, 300};
    // qMax(1, …) keeps the MDI area visible when the splitter is narrower than the panel.
    splitterRight->setSizes({qMax(1, total - panel), panel});
    // Marking it open keeps the splitterMoved handler from calling panelOpening a second time.
    pcRight->setProperty("wasOpen", true);
}

bool TFrmMain::isContactsPanelOpen() const
{
    // value(1) gives 0 when there is no second size, which counts as closed.
    return m_contactsPage && splitterRight->sizes().value(1) > 0;
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    // After a confirmed close, later close events pass straight to the base without asking again.
    if (m_closeConfirmed) {
        QMainWindow::closeEvent(event);
        return;
    }
    const auto leave = forms::unlessClosed(
        this, [&] { return std::optional(m_context.services().askYesNo(kExitQuestion, kInformationCaption, this)); });
    // An empty answer counts as no, and the window stays open.
    if (!leave.value_or(false)) {
        event->ignore();
        return;
    }
    // The flag is set before the teardown steps, so a close event raised by them is accepted
    // without another question.
    m_closeConfirmed = true;
    backstage->close();
    try {
        m_context.chat().ChatThreadClose();
    } catch (...) {
        // The threads end with the process anyway.
    }
    tmrNotice->stop();
    // Clearing the flag keeps a later Show from restarting the ticker through tickerSeen.
    m_tickerWaiting = false;
    // The session ends with the program, not when it would run out on the server.
    m_context.remote().Logout();
    // Pending events, such as those queued by the logout, run before the thread sleeps.
    QCoreApplication::processEvents();
    // The chat threads end at their next wake, within 200 ms; give them that before the loop ends.
    QThread::msleep(500);
    event->accept();
}
