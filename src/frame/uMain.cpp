#include "frame/uMain.h"

#include "frame/kqPublic.Common.Information.h"
#include "frame/uBase.h"
#include "frame/uNewsDlg.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/Backstage.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/Ribbon.h"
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
#include <QLibraryInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QTranslator>

using mainwindow::Entry;

namespace {

// The ribbon's purple accent and the yellow of a merged child's context tabs ($00BBGGRR $FFFF).
const QColor kAccent(0x6B, 0x3F, 0xA0);
constexpr std::uint32_t kContextColour = 0x0000FFFF;

const QString kExitQuestion = QStringLiteral("您确定要退出 青枫鹿系统 吗？");
const QString kInformationCaption = QStringLiteral("信息");
const QString kInvoiceQuestion = QStringLiteral("开票信息还没有完善，需要立即去完善相关内容吗？");
const QString kInvoiceAskAdmin = QStringLiteral("开票信息还没有完善，请联系管理员登录系统完善相关内容。");

// The standard buttons and dialogs of Qt in Chinese, once per process.
void installStandardTranslations()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

ui::Glyph entryGlyph(Entry entry)
{
    using G = ui::Glyph;
    switch (entry) {
    case Entry::ExitSystem: return G::Exit;
    case Entry::AddDepartment: return G::Department;
    case Entry::AddStaff: return G::Staff;
    case Entry::AddVehicle: return G::Car;
    case Entry::VinSearch: return G::VinSearch;
    case Entry::PriceManage: return G::Price;
    case Entry::PurchaseOrders: return G::Order;
    case Entry::Deliveries: return G::Delivery;
    case Entry::ShopCart: return G::Cart;
    case Entry::Payment: return G::Payment;
    case Entry::CancelApply: return G::Cancel;
    case Entry::ReturnApply: return G::Return;
    case Entry::ReturnManage: return G::ReturnManage;
    case Entry::AccountBook: return G::Account;
    case Entry::Withdrawal: return G::Withdraw;
    case Entry::Vehicles: return G::CarManage;
    case Entry::OwnerCompanies: return G::CarUnit;
    case Entry::InternalChat: return G::Chat;
    case Entry::ChatHistory: return G::ChatLog;
    case Entry::RightsAdmin: return G::Rights;
    case Entry::ExclusiveService: return G::Service;
    case Entry::Complaints: return G::Complaint;
    case Entry::DepartStaff: return G::Department;
    case Entry::LoginUsers: return G::User;
    case Entry::CompanyInfo: return G::Company;
    case Entry::BankInfo: return G::Bank;
    case Entry::DeliveryAddress: return G::Address;
    case Entry::ChangePassword: return G::Password;
    case Entry::InputMethodSettings: return G::InputMethod;
    }
    return G::Document;
}

// The visible ribbon: tabs, their groups and the entries of each group in order (true: a large button).
struct RibbonLayoutGroup {
    QString caption;
    QList<std::pair<Entry, bool>> entries;
};
struct RibbonLayoutTab {
    QString caption;
    QList<RibbonLayoutGroup> groups;
};

const QList<RibbonLayoutTab>& ribbonLayout()
{
    static const QList<RibbonLayoutTab> layout = {
        {QStringLiteral("主界面"),
         {{QStringLiteral("系统"), {{Entry::ExitSystem, true}}},
          {QStringLiteral("快速增加"), {{Entry::AddDepartment, true}, {Entry::AddStaff, true}, {Entry::AddVehicle, true}}},
          {QStringLiteral("快速查询"),
           {{Entry::VinSearch, true},
            {Entry::PriceManage, true},
            {Entry::PurchaseOrders, false},
            {Entry::Deliveries, false},
            {Entry::ShopCart, false}}}}},
        {QStringLiteral("交易平台"),
         {{QStringLiteral("单据管理  "),
           {{Entry::PriceManage, true},
            {Entry::PurchaseOrders, true},
            {Entry::Deliveries, true},
            {Entry::Payment, true},
            {Entry::ShopCart, true}}},
          {QStringLiteral("取消采购/退货管理"),
           {{Entry::CancelApply, true}, {Entry::ReturnApply, true}, {Entry::ReturnManage, true}}}}},
        {QStringLiteral("OA平台"),
         {{QStringLiteral("企业信息"), {{Entry::AccountBook, true}, {Entry::Withdrawal, true}}},
          {QStringLiteral("车辆信息"), {{Entry::Vehicles, true}, {Entry::OwnerCompanies, true}}},
          {QStringLiteral("朵朵慧问讯"), {{Entry::InternalChat, true}, {Entry::ChatHistory, true}}},
          {QStringLiteral("系统设置"), {{Entry::RightsAdmin, true}}}}},
        {QStringLiteral("售后平台"),
         {{QStringLiteral("服务支持"), {{Entry::ExclusiveService, true}, {Entry::Complaints, true}}}}},
    };
    return layout;
}

}  // namespace

void TClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

TFrmMain::TFrmMain(AppContext& context, QWidget* parent)
    : TFrmMain(context, forms::programForms(), parent)
{
}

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
    tmrNotice->stop();
    tmrDelayStartup->stop();
    // The children are destroyed after this body: their last signals must not reach the half-destroyed window.
    mdiArea->disconnect(this);
    ribbon->disconnect(this);
    splitterRight->disconnect(this);
    // The merged tabs belong to the ribbon; take them off before the ribbon goes.
    m_changingContext = true;
    m_merged.reset();
}

void TFrmMain::FormCreate()
{
    // 1. Caption, the standard translations, then the application title.
    setWindowTitle(QStringLiteral("青枫鹿系统"));
    installStandardTranslations();
    setWindowTitle(ui::applicationTitle());

    tmrDelayStartup = new QTimer(this);
    tmrDelayStartup->setObjectName(QStringLiteral("tmrDelayStartup"));
    tmrDelayStartup->setInterval(200);
    tmrDelayStartup->setSingleShot(true);
    connect(tmrDelayStartup, &QTimer::timeout, this, &TFrmMain::tmrDelayStartupTimer);
    tmrNotice = new QTimer(this);
    tmrNotice->setObjectName(QStringLiteral("tmrNotice"));
    tmrNotice->setInterval(5000);
    connect(tmrNotice, &QTimer::timeout, this, &TFrmMain::tmrNoticeTimer);

    // 2. Ribbon, backstage, the MDI area with the right-hand area closed; the first tabs active.
    buildActions();
    buildCentre();
    buildRibbon();
    buildBackstage();
    ribbon->setCurrentIndex(0);
    backstage->setCurrentIndex(0);

    // 3. Status bar.
    buildStatusBar();

    // 4. The company page and the invoice-data id.
    fillCompanyPage();
    if (m_context.applicationDatabase)
        FBlHisID = m_context.applicationDatabase->kbmtblCompany->value(u"BlHisID").toString();

    // 5, 6. The news for the ticker and the automatic notice.
    loadNews();
}

void TFrmMain::buildActions()
{
    for (const mainwindow::EntryRule& rule : mainwindow::entryRules()) {
        if (!entryAvailable(rule.entry))
            continue;
        auto* action = new QAction(ui::glyphIcon(entryGlyph(rule.entry)), rule.caption, this);
        action->setObjectName(rule.caption);
        const Entry entry = rule.entry;
        connect(action, &QAction::triggered, this, [this, entry] { runEntry(entry); });
        m_actions.insert(int(entry), action);
    }
}

bool TFrmMain::entryAvailable(Entry entry) const
{
    using forms::ListForm;
    const forms::FormRegistry& f = m_forms;
    switch (entry) {
    case Entry::ExitSystem: return true;
    case Entry::AddDepartment: return bool(f.companyDepartDetail);
    case Entry::AddStaff: return bool(f.companyStaff);
    case Entry::AddVehicle: return bool(f.newVehicleEnquiry);
    case Entry::VinSearch: return bool(f.quickVinSearch);
    case Entry::PriceManage: return f.hasListForm(ListForm::Enquiry);
    case Entry::PurchaseOrders: return f.hasListForm(ListForm::Purchase);
    case Entry::Deliveries: return f.hasListForm(ListForm::Delivery);
    case Entry::ShopCart: return bool(f.shopCart);
    case Entry::Payment: return bool(f.paymentOnline);
    case Entry::CancelApply: return f.hasListForm(ListForm::CancelGoodsApply);
    case Entry::ReturnApply: return f.hasListForm(ListForm::ReturnGoodsApply);
    case Entry::ReturnManage: return f.hasListForm(ListForm::ReturnGoodManage);
    case Entry::AccountBook: return bool(f.corpAccount);
    case Entry::Withdrawal: return f.hasListForm(ListForm::RefundApply);
    case Entry::Vehicles: return bool(f.carOwnerManage);
    case Entry::OwnerCompanies: return bool(f.carOwnerCompanyManage);
    case Entry::InternalChat: return bool(f.contactsPanel);
    case Entry::ChatHistory: return bool(f.chatHistory);
    case Entry::RightsAdmin: return f.hasListForm(ListForm::RightSet);
    case Entry::ExclusiveService: return bool(f.exclusiveServiceChat);
    case Entry::Complaints: return bool(f.complaintsChat);
    case Entry::DepartStaff: return bool(f.companyDepartment);
    case Entry::LoginUsers: return bool(f.userInfoManage);
    case Entry::CompanyInfo: return bool(f.companyWellRegister);
    case Entry::BankInfo: return bool(f.companyBankManage);
    case Entry::DeliveryAddress: return bool(f.companyDlvAdressManage);
    case Entry::ChangePassword:
    case Entry::InputMethodSettings: return bool(f.userManagement);
    }
    return false;
}

void TFrmMain::buildRibbon()
{
    ribbon->setApplicationButtonText(QStringLiteral("系统"));
    ribbon->setAccentColor(kAccent);
    for (Entry quick : {Entry::ExclusiveService, Entry::Complaints})
        if (QAction* action = entryAction(quick))
            ribbon->addQuickAccessAction(action);

    for (const RibbonLayoutTab& tab : ribbonLayout()) {
        ui::RibbonTabSpec spec{tab.caption, {}};
        for (const RibbonLayoutGroup& group : tab.groups) {
            ui::RibbonGroupSpec groupSpec{group.caption, {}};
            for (const auto& [entry, large] : group.entries)
                if (QAction* action = entryAction(entry))
                    groupSpec.items.append({action, large});
            if (!groupSpec.items.isEmpty())
                spec.groups.append(groupSpec);
        }
        // The first tab always stays: its activation brings the dashboard back.
        if (!spec.groups.isEmpty() || ribbon->count() == 0)
            ribbon->addTab(spec);
    }
    connect(ribbon, &ui::RibbonBar::currentChanged, this, &TFrmMain::ribbonTabChanged);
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
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &TFrmMain::subWindowActivated);
    splitterRight->addWidget(mdiArea);

    pcRight = new QTabWidget(splitterRight);
    pcRight->setObjectName(QStringLiteral("pcRight"));
    pcRight->setTabPosition(QTabWidget::East);
    pcRight->setMinimumWidth(250);
    splitterRight->addWidget(pcRight);
    splitterRight->setStretchFactor(0, 1);
    splitterRight->setCollapsible(0, false);
    if (m_forms.contactsPanel) {
        m_contacts = m_forms.contactsPanel(m_context, pcRight);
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
    splitterRight->setSizes({1, 0});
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
    TdmApplicationDatabase* db = m_context.applicationDatabase;
    if (!db)
        return;
    const QList<mainwindow::NewsItem> news = mainwindow::readNews(*db->kbmtblNews);
    for (const mainwindow::NewsItem& item : news) {
        FslTitle << item.title;
        FslStartDate << item.startDate;
    }
    m_ticker = mainwindow::NewsTicker(FslTitle, FslStartDate);
    if (const auto chosen = mainwindow::chooseAutoNotice(news, db->LastEnterDate, db->ServerDate)) {
        FHldCaption = news[*chosen].title;
        FHldContent = news[*chosen].content;
    }
}

bool TFrmMain::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && m_delayStartupTag == 0 && !tmrDelayStartup->isActive())
        tmrDelayStartup->start();
    return QMainWindow::event(event);
}

void TFrmMain::tmrDelayStartupTimer()
{
    tmrDelayStartup->stop();
    if (m_delayStartupTag != 0)
        return;
    m_delayStartupTag = 1;
    QPointer<TFrmMain> self(this);

    showDashboard();

    if (FBlHisID.isEmpty()) {
        const QString account = m_context.remoteAccess ? m_context.remoteAccess->UserAccount() : QString();
        if (rights::isAdministratorAccount(account)) {
            if (m_context.services().askYesNo(kInvoiceQuestion, kInformationCaption, this) && self)
                runEntry(Entry::CompanyInfo);
        } else {
            m_context.services().messageDlg(kInvoiceAskAdmin, ui::Icon::Information, ui::Ok, this);
        }
    }
    if (!self)
        return;

    if (!FHldCaption.isEmpty()) {
        TFrmInformation notice;
        notice.DisplayCaption = FHldCaption;
        notice.DisplayText = FHldContent;
        m_context.services().execDialog(&notice);
    }
    if (self)
        tmrNotice->start();
}

void TFrmMain::tmrNoticeTimer()
{
    if (!m_context.remoteAccess || !m_context.remoteAccess->UserLogin())
        return;
    if (const auto text = m_ticker.step())
        stbPanelNews->setText(*text);
}

void TFrmMain::stbPanelNewsClick()
{
    TdmApplicationDatabase* db = m_context.applicationDatabase;
    if (stbPanelNews->text().isEmpty() || !db)
        return;
    TFrmNewsDlg dialog(*db->kbmtblNews, &m_context);
    const int shown = m_ticker.shownIndex();
    if (shown >= 0 && db->kbmtblNews->locate(u"Title", m_ticker.title(shown)))
        dialog.ShowCurr();
    m_context.services().execDialog(&dialog);
}

void TFrmMain::ribbonTabChanged(int index)
{
    // Only the user's own choice of "主界面" brings the dashboard back, not a context tab going away.
    if (m_changingContext || m_delayStartupTag != 1 || index != 0)
        return;
    showDashboard();
}

void TFrmMain::showDashboard()
{
    if (m_forms.hasListForm(forms::ListForm::Dashboard))
        showListForm(forms::ListForm::Dashboard);
}

void TFrmMain::subWindowActivated(QMdiSubWindow* window)
{
    if (!window) {
        // The main window itself lost the focus (a dialog opened): the child is still the current one.
        if (m_mergedFor && mdiArea->currentSubWindow() == m_mergedFor)
            return;
        clearMergedRibbon();
        return;
    }
    if (window == m_mergedFor && m_merged)
        return;
    clearMergedRibbon();
    mergeChildRibbon(window);
}

void TFrmMain::mergeChildRibbon(QMdiSubWindow* window)
{
    QWidget* child = window->widget();
    auto* provider = dynamic_cast<ui::IRibbonProvider*>(child);
    const QList<ui::RibbonTabSpec> tabs = provider ? provider->ribbonTabs() : QList<ui::RibbonTabSpec>();
    if (tabs.isEmpty())
        return;
    m_changingContext = true;
    m_merged.reset(ribbon->addContext(provider->ribbonDocumentName(), ui::bgrColor(kContextColour), tabs));
    m_mergedFor = window;
    // The child's own ribbon, if it shows one, gives way to the merged tabs.
    for (ui::RibbonBar* own : child->findChildren<ui::RibbonBar*>())
        own->hide();
    ribbon->activateContext(m_merged.get());
    m_changingContext = false;
}

void TFrmMain::clearMergedRibbon()
{
    m_changingContext = true;
    m_merged.reset();
    m_mergedFor.clear();
    m_changingContext = false;
}

void TFrmMain::activateMergedContext()
{
    if (!m_merged)
        return;
    m_changingContext = true;
    ribbon->activateContext(m_merged.get());
    m_changingContext = false;
}

void TFrmMain::openContactsPanel()
{
    if (!m_contacts || !m_contactsPage)
        return;
    m_contacts->panelOpening();
    pcRight->setCurrentWidget(m_contactsPage);
    const int total = splitterRight->width();
    const int panel = qMax(300, pcRight->minimumWidth());
    splitterRight->setSizes({qMax(1, total - panel), panel});
    pcRight->setProperty("wasOpen", true);
}

bool TFrmMain::isContactsPanelOpen() const
{
    return m_contactsPage && splitterRight->sizes().value(1) > 0;
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    if (m_closeConfirmed) {
        QMainWindow::closeEvent(event);
        return;
    }
    QPointer<TFrmMain> self(this);
    if (!m_context.services().askYesNo(kExitQuestion, kInformationCaption, this) || !self) {
        event->ignore();
        return;
    }
    m_closeConfirmed = true;
    backstage->close();
    if (m_context.chat) {
        try {
            m_context.chat->ChatThreadClose();
        } catch (...) {
            // The threads end with the process anyway.
        }
    }
    tmrNotice->stop();
    QCoreApplication::processEvents();
    // The chat threads end at their next wake, within 200 ms; give them that before the loop ends.
    QThread::msleep(500);
    event->accept();
}
