/*
 * Tests build on this fixture by wiring one AppContext in SetUp: fake UI services, fake chat, a
 * TdmRemoteAccess that owns a FakeTransport, and an application database whose login store lives
 * in a temporary directory. SetUp also registers only the frame's own main entries. A test then
 * calls registerAll() if it needs the subsystems' entries with fakes behind them. It shapes the
 * session with login(), grant(), setCompany() and setNews(), and finally calls makeMain() and
 * showAndStart(). Each fake form, list and panel appends "name:event" strings to the shared
 * `journal`, so a test checks what opened, in what order and how often, against one list.
 */
#pragma once
// A main window on a scripted session: the session modules with a fake transport, the company, rights and news
// tables filled as the login leaves them, and the program's registrations with fake forms behind their entries.
// Every fake writes what happens to it into one journal ("企业部门信息:append", "open:24", "采购订单:reload", ...).

#include "aftersales/AfterSalesRegistration.h"
#include "chat/ChatRegistration.h"
#include "company/CompanyRegistration.h"
#include "company/info/uCompanyWellRegister.h"
#include "dashboard/DashboardRegistration.h"
#include "enquiry/EnquiryRegistration.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/Cart.h"
#include "forms/contracts/Chat.h"
#include "forms/contracts/Company.h"
#include "frame/UserFormsRegistration.h"
#include "purchasing/PurchasingRegistration.h"
#include "frame/MainEntries.h"
#include "frame/uBase.h"
#include "frame/uMain.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/Ribbon.h"
#include "remote/AppContext.h"
#include "remote/ProcessState.h"
#include "remote/Rights.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uApplicationDatabase.h"
#include "tests/remote/FakeRemote.h"
#include "tests/remote/session/FakeSecretStore.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FakeShopCart.h"
#include "tests/support/FakeUiServices.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace mwtest {

using Journal = QStringList;

// Combines a QDialog with one form contract. The journal records ":made" when the form is built
// and ":freed" when it is destroyed, so every opening shows its whole lifetime. The journal is
// held by reference and must outlive the form.
template <typename Interface>
class FakeModal : public QDialog, public Interface {
public:
    FakeModal(const QString& name, Journal& journal) : m_journal(journal)
    {
        // The destructor and note() build their entries from objectName(), so the name has to be
        // set here.
        setObjectName(name);
        m_journal << name + QStringLiteral(":made");
    }
    ~FakeModal() override { m_journal << objectName() + QStringLiteral(":freed"); }
    // The contract's dialog is this object itself.
    QDialog* dialog() override { return this; }

protected:
    // For example, a form named "FrmCompanyStaff" noting "append" adds "FrmCompanyStaff:append".
    void note(const QString& what) { m_journal << objectName() + QLatin1Char(':') + what; }
    Journal& m_journal;
};

class FakeRefreshList : public FakeModal<forms::IRefreshListForm> {
public:
    using FakeModal::FakeModal;
    // Logs "refresh" and always reports success.
    bool refreshList() override
    {
        note(QStringLiteral("refresh"));
        return true;
    }
};

class FakeAppendRecord : public FakeModal<forms::IAppendRecordForm> {
public:
    using FakeModal::FakeModal;
    // Logs "append" and always reports success.
    bool prepareAppend() override
    {
        note(QStringLiteral("append"));
        return true;
    }
};

class FakePlain : public FakeModal<forms::IModalForm> {
public:
    using FakeModal::FakeModal;
};

class FakeShopCart : public FakeModal<forms::IShopCartForm> {
public:
    using FakeModal::FakeModal;
    void refreshCart() override { note(QStringLiteral("refresh")); }
};

// Besides logging, it can hand the registration data it receives to the test.
class FakeCompanyRegister : public FakeModal<forms::ICompanyWellRegisterForm> {
public:
    FakeCompanyRegister(const QString& name, Journal& journal, forms::CompanyRegistration* received)
        : FakeModal(name, journal), m_received(received)
    {
    }
    void setRegistration(const forms::CompanyRegistration& data) override
    {
        note(QStringLiteral("filled"));
        // If the pointer is null, only the "filled" entry is written and the data is dropped.
        if (m_received)
            *m_received = data;
    }
    void GetDetail() override { note(QStringLiteral("GetDetail")); }

private:
    forms::CompanyRegistration* m_received;
};

class FakeUserManagement : public FakeModal<forms::IUserManagementForm> {
public:
    using FakeModal::FakeModal;
    // Only Page::Password logs "password"; every other page logs "inputMethod".
    void showOnly(Page page) override
    {
        note(page == Page::Password ? QStringLiteral("password") : QStringLiteral("inputMethod"));
    }
};

// A list form with its own ribbon tab (one group, one button) that the main window merges while it is active.
class FakeListForm : public TFrmBase, public forms::IPurchaseListForm, public ui::IRibbonProvider {
public:
    // The list form's caption is both its object name and its window title, so its journal entries
    // and its work-area tab carry the same text.
    FakeListForm(AppContext& context, const QString& caption, const QString& documentName, bool withRibbon,
                 Journal& journal)
        : TFrmBase(context)
        , m_documentName(documentName)
        , m_withRibbon(withRibbon)
        , m_journal(journal)
    {
        setObjectName(caption);
        setWindowTitle(caption);
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(caption, this);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        actionReload = new QAction(ui::glyphIcon(ui::Glyph::Refresh), QStringLiteral("刷新列表"), this);
        // A press on the ribbon button logs "<caption>:ribbonReload". This is apart from
        // reloadList()'s ":reload", so a test can tell the two paths apart.
        QObject::connect(actionReload, &QAction::triggered, this, [this] { m_journal << objectName() + QStringLiteral(":ribbonReload"); });
        // The base's FormCreate runs last, once the layout and actionReload exist.
        FormCreate();
    }
    ~FakeListForm() override { m_journal << objectName() + QStringLiteral(":freed"); }

    void reloadList() override
    {
        // Counts calls as well as journaling them, for tests that read the number directly.
        ++reloads;
        m_journal << objectName() + QStringLiteral(":reload");
    }
    QString ribbonDocumentName() const override { return m_documentName; }
    QList<ui::RibbonTabSpec> ribbonTabs() const override
    {
        // Forms made without a ribbon, such as the rights administration and the dashboard, offer
        // no tab to merge.
        if (!m_withRibbon)
            return {};
        // One tab "单据" holding one group "操作" with the single entry {actionReload, true}.
        return {ui::RibbonTabSpec{QStringLiteral("单据"), {{QStringLiteral("操作"), {{actionReload, true}}}}}};
    }

    QAction* actionReload = nullptr;
    int reloads = 0;

private:
    QString m_documentName;
    bool m_withRibbon;
    Journal& m_journal;
};

class FakeContacts : public forms::IContactsPanel {
public:
    FakeContacts(QWidget* parent, Journal& journal) : m_journal(journal)
    {
        // The label is parented to the given widget, so Qt ownership of it goes there; the panel
        // keeps only the pointer.
        m_widget = new QLabel(QStringLiteral("联系人"), parent);
        m_widget->setObjectName(QStringLiteral("contactsPage"));
    }
    QWidget* widget() override { return m_widget; }
    void panelOpening() override { m_journal << QStringLiteral("contacts:opening"); }

private:
    QLabel* m_widget;
    Journal& m_journal;
};

// The ribbon button of a caption, in any tab; null when there is none.
inline QToolButton* ribbonButton(TFrmMain& main, const QString& caption)
{
    // Walks every ribbon page and each of its groups. The first button whose object name equals
    // the caption wins.
    for (int i = 0; i < main.ribbon->count(); ++i)
        for (ui::RibbonGroup* g : main.ribbon->page(i)->groups())
            for (QToolButton* b : g->buttons())
                if (b->objectName() == caption)
                    return b;
    return nullptr;
}

// The company account and password that login() sends with whichever user name a test gives.
inline const QString kCorp = QStringLiteral("8800000001");
inline const QString kPassword = QStringLiteral("secret-1");

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Done in SetUp and again in TearDown, so a terminate request raised in one test cannot
        // carry into the next.
        ResetTerminateRequest();
        context.setServices(ui);
        context.setForms(registry);
        context.setChat(&chat);
        auto transport = std::make_unique<remotetest::FakeTransport>();
        // The raw pointer is taken before ownership moves into the remote module, so tests can
        // still script the transport.
        net = transport.get();
        remote = std::make_unique<TdmRemoteAccess>(context, std::move(transport),
                                                   std::make_unique<remotetest::FakeProbe>(), remote::RemoteSettings{});
        context.setRemote(*remote);
        database = std::make_unique<TdmApplicationDatabase>(context);
        context.setDatabase(*database);
        // Saved logins go to "logins.ini" in the test's temporary directory and to a fake secret
        // store.
        database->useLoginStore(dir.filePath(QStringLiteral("logins.ini")),
                                std::make_unique<sessiontest::FakeSecretStore>());
        // Every test starts with the demo company carrying BlHisID "HIS-1"; a test calls
        // setCompany again for other cases.
        setCompany(QStringLiteral("HIS-1"));
        // Only the frame's own entries. registerAll() adds the subsystems' entries and replaces
        // what they run.
        registerMainEntries(registry);
    }

    void TearDown() override
    {
        main.reset();
        ResetTerminateRequest();
    }

    void login(const QString& user)
    {
        ASSERT_TRUE(remote->UserLoginOperate(kCorp, user, kPassword));
        // Clears the texts and questions recorded during the login, so a test's checks see only
        // what follows.
        ui.clear();
    }

    // The user's rights as the session loaded them: every id given is enabled.
    void grant(const QStringList& rights)
    {
        // Each right id becomes one row with Enabled true; an empty list gives a table with no
        // rows.
        QList<RowValues> rows;
        for (const QString& r : rights)
            rows.append({r, true});
        database->mtCustomRight->loadFrom(
            {{QStringLiteral("RightID"), FieldType::String, 36}, {QStringLiteral("Enabled"), FieldType::Boolean}}, rows);
    }

    void setCompany(const QString& blHisId, const QString& source = QStringLiteral("3"))
    {
        // Seventeen string fields, each 100 wide, filled as one company row; `source` goes to
        // "Source" and `blHisId` to the last field, "BlHisID".
        const QStringList names = {QStringLiteral("Name"),      QStringLiteral("ShortName"), QStringLiteral("DocNum"),
                                   QStringLiteral("CorpKind"),  QStringLiteral("District2"), QStringLiteral("District3"),
                                   QStringLiteral("District4"), QStringLiteral("LinkMan"),   QStringLiteral("Telephone"),
                                   QStringLiteral("AreaCode"),  QStringLiteral("ExtsNum"),   QStringLiteral("Mobile"),
                                   QStringLiteral("NatinTax"),  QStringLiteral("LandTax"),   QStringLiteral("Source"),
                                   QStringLiteral("OthSourc"),  QStringLiteral("BlHisID")};
        FieldDefs defs;
        for (const QString& n : names)
            defs.append({n, FieldType::String, 100});
        database->kbmtblCompany->loadFrom(
            defs, {{QStringLiteral("青枫示范汽车维修有限公司"), QStringLiteral("青枫示范汽修"), QStringLiteral("KH0001"),
                    QStringLiteral("0"), QStringLiteral("浙江省"), QStringLiteral("杭州市"), QStringLiteral("西湖区"),
                    QStringLiteral("李华"), QStringLiteral("88886666"), QStringLiteral("0571"), QStringLiteral("801"),
                    QStringLiteral("13900001111"), QStringLiteral("330100123456789"), QStringLiteral("330100987654321"),
                    source, QStringLiteral("展会"), blHisId}});
    }

    // News rows as the session loads them; `autoShow` per row.
    void setNews(const QList<std::pair<QString, QString>>& titlesAndFlags)
    {
        // StartDate and CreDate fall on consecutive days from 2026-11-01 at 09:00, so the second
        // row gets 2026-11-02 09:00. Every row's StartDate2 to EndDate2 window runs from three
        // days ago to three days ahead, so every row is current.
        const QDateTime now = QDateTime::currentDateTime();
        QList<RowValues> rows;
        int day = 0;
        for (const auto& [title, flag] : titlesAndFlags) {
            const QDateTime start = QDateTime(QDate(2026, 11, 1 + day), QTime(9, 0));
            rows.append(RowValues{QVariant(title), QVariant(title + QStringLiteral("的内容")), QVariant(start), QVariant(start),
                                  QVariant(now.addDays(-3)), QVariant(now.addDays(3)), QVariant(flag)});
            ++day;
        }
        database->kbmtblNews->loadFrom({{QStringLiteral("Title"), FieldType::String, 100},
                                        {QStringLiteral("Content"), FieldType::Memo},
                                        {QStringLiteral("StartDate"), FieldType::DateTime},
                                        {QStringLiteral("CreDate"), FieldType::DateTime},
                                        {QStringLiteral("StartDate2"), FieldType::DateTime},
                                        {QStringLiteral("EndDate2"), FieldType::DateTime},
                                        {QStringLiteral("AutoShowW"), FieldType::String, 10}},
                                       rows);
        // The server date is now, and the last entry was a day earlier.
        database->ServerDate = now;
        database->LastEnterDate = now.addDays(-1);
    }

    // The program's registrations with fake forms behind every entry: the entries, their rights and places are
    // the subsystems' own; what they open writes to the journal.
    void registerAll()
    {
        // The subsystems must register first: fakeRun() and list() look up each entry or list form
        // they replace and copy it.
        registerUserForms(registry);
        registerEnquiryForms(registry);
        registerPurchasingForms(registry);
        registerAfterSalesForms(registry);
        registerCompanyForms(registry);
        registerChatForms(registry);
        registerDashboard(registry);

        // Each helper turns a form class into an entry action that builds a new fake, under the
        // given name, on every run.
        const auto append = [this](const QString& name) {
            return forms::appendRecordAction([this, name](AppContext&) { return std::make_unique<FakeAppendRecord>(name, journal); });
        };
        const auto refresh = [this](const QString& name) {
            return forms::refreshListAction([this, name](AppContext&) { return std::make_unique<FakeRefreshList>(name, journal); });
        };
        const auto plain = [this](const QString& name) {
            return forms::modalAction([this, name](AppContext&) { return std::make_unique<FakePlain>(name, journal); });
        };
        // Actions that open no form and only write their event to the journal.
        const auto note = [this](const QString& event) { return [this, event](forms::EntryHost&) { journal << event; }; };
        const auto settings = [this](forms::IUserManagementForm::Page page) {
            return [this, page](forms::EntryHost& host) {
                // The form lives on the stack of one run, so ":made", the page and ":freed" all
                // land in the journal within that run.
                FakeUserManagement form(QStringLiteral("FrmUserManagement"), journal);
                form.showOnly(page);
                forms::runModal(host.context(), form);
            };
        };
        fakeRun(QStringLiteral("AddDepartment"), append(QStringLiteral("FrmCompanyDepartDetail")));
        fakeRun(QStringLiteral("AddStaff"), append(QStringLiteral("FrmCompanyStaff")));
        fakeRun(QStringLiteral("Payment"), plain(QStringLiteral("FrmPaymentOnline")));
        fakeRun(QStringLiteral("AccountBook"), plain(QStringLiteral("FrmCorpAccount")));
        fakeRun(QStringLiteral("DepartStaff"), refresh(QStringLiteral("FrmCompanyDepartment")));
        fakeRun(QStringLiteral("Vehicles"), refresh(QStringLiteral("FrmCarOwnerManage")));
        fakeRun(QStringLiteral("OwnerCompanies"), refresh(QStringLiteral("FrmCarOwnerCompanyManage")));
        fakeRun(QStringLiteral("BankInfo"), refresh(QStringLiteral("FrmCompanyBankManage")));
        fakeRun(QStringLiteral("DeliveryAddress"), refresh(QStringLiteral("FrmCompanyDlvAdressManage")));
        fakeRun(QStringLiteral("LoginUsers"), refresh(QStringLiteral("FrmUserInfoManage")));
        fakeRun(QStringLiteral("ChangePassword"), settings(forms::IUserManagementForm::Page::Password));
        fakeRun(QStringLiteral("InputMethodSettings"), settings(forms::IUserManagementForm::Page::InputMethod));
        fakeRun(QStringLiteral("ExclusiveService"), note(QStringLiteral("chat:exclusive")));
        fakeRun(QStringLiteral("Complaints"), note(QStringLiteral("chat:complaints")));
        fakeRun(QStringLiteral("ChatHistory"), note(QStringLiteral("chat:history")));
        fakeRun(QStringLiteral("AddVehicle"), note(QStringLiteral("vehicle:new")));
        fakeRun(QStringLiteral("VinSearch"), note(QStringLiteral("vehicle:vin")));

        // The shop cart contract hands out a new FakeShopCart, named "FrmShopCart", on each
        // request.
        testsupport::provideShopCart(registry.contracts,
                                     [this] { return std::make_unique<FakeShopCart>(QStringLiteral("FrmShopCart"), journal); });
        registry.contracts.provide<contracts::CompanyInformation>(
            [this](AppContext& ctx, QWidget*, const contracts::CompanyInformation::Input&)
                -> std::optional<contracts::CompanyInformation::Result> {
                // The journal gets "made", "filled" and "GetDetail" before the modal run, and
                // ":freed" when the call returns. The data received is copied into `registration`.
                FakeCompanyRegister form(QStringLiteral("FrmCompanyWellRegister"), journal, &registration);
                form.setRegistration(sessionCompanyRegistration(ctx));
                form.GetDetail();
                return contracts::CompanyInformation::Result{forms::runModal(ctx, form)};
            });
        registry.contracts.provide<contracts::ContactsPanel>(
            [this](AppContext&, QWidget* parent, const contracts::ContactsPanel::Input&)
                -> std::optional<contracts::ContactsPanel::Result> {
                // The contacts page is parented to the widget the caller passes in.
                return contracts::ContactsPanel::Result{std::make_shared<FakeContacts>(parent, journal)};
            });

        // The journal names a list form by the number it always had: its function id, 100 for the rights
        // administration and 101 for the dashboard.
        const auto list = [this](const QString& id, int number, const QString& caption, const QString& document, bool ribbon) {
            // The definition must already be registered, since it is dereferenced directly. Only
            // `make` is replaced, so the id, right and place stay the subsystem's. For example,
            // "PurchaseOrders" logs "open:24" and then builds a list form captioned "采购订单".
            forms::ListFormDefinition def = *registry.listForms.find(id);
            def.make = [this, number, caption, document, ribbon](AppContext& ctx) -> QWidget* {
                journal << QStringLiteral("open:%1").arg(number);
                return new FakeListForm(ctx, caption, document, ribbon, journal);
            };
            registry.listForms.add(std::move(def));
        };
        list(QStringLiteral("PriceManage"), 21, QStringLiteral("价格管理"), QStringLiteral("配件询价单管理"), true);
        // Purchase orders and deliveries share the document name "配件采购单管理".
        list(QStringLiteral("PurchaseOrders"), 24, QStringLiteral("采购订单"), QStringLiteral("配件采购单管理"), true);
        list(QStringLiteral("Deliveries"), 25, QStringLiteral("发货单管理"), QStringLiteral("配件采购单管理"), true);
        list(QStringLiteral("Withdrawal"), 29, QStringLiteral("提现申请"), QStringLiteral("提现申请"), true);
        list(QStringLiteral("CancelApply"), 30, QStringLiteral("取消采购申请"), QStringLiteral("取消采购申请"), true);
        list(QStringLiteral("ReturnApply"), 31, QStringLiteral("退货申请"), QStringLiteral("退货申请"), true);
        list(QStringLiteral("ReturnManage"), 32, QStringLiteral("退货管理"), QStringLiteral("退货管理"), true);
        list(QStringLiteral("RightsAdmin"), 100, QStringLiteral("权限管理"), QStringLiteral("权限管理"), false);
        // The dashboard has no document name and no ribbon tab of its own.
        list(QStringLiteral("Dashboard"), 101, QStringLiteral("主界面"), QString(), false);
    }

    // Puts `run` behind a registered entry, keeping its caption, right and places.
    void fakeRun(const QString& id, forms::EntryAction run)
    {
        const forms::EntryDefinition* registered = registry.entries.find(id);
        // Stops this helper, naming the id, when the subsystems did not register it.
        ASSERT_NE(registered, nullptr) << id.toStdString();
        forms::EntryDefinition def = *registered;
        // Only what runs changes; the copy keeps the registered caption, right and places.
        def.run = std::move(run);
        registry.entries.add(std::move(def));
    }

    TFrmMain& makeMain()
    {
        // Any earlier window is destroyed first; the fixture owns the new one.
        main = std::make_unique<TFrmMain>(context, registry);
        return *main;
    }

    // Shows the window as the start-up routine does and waits for the delayed start-up step.
    void showAndStart()
    {
        showSized();
        main->activateWindow();
        // The delayed start-up step is done once delayStartupTag() reads 1.
        ASSERT_TRUE(testsupport::waitFor([&] { return main->delayStartupTag() == 1; }));
    }

    // A normal window of a fixed size (the program starts maximised), so the pictures do not depend on the screen.
    void showSized()
    {
        main->show();
        // The maximised state reaches the platform window once it is shown; leave it after that.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        main->showNormal();
        main->resize(1280, 800);
    }

    // Counts exact matches only; for example, "open:24" does not match "open:240".
    int countOf(const QString& event) const { return int(journal.count(event)); }

    // Holds "logins.ini" for the login store; it is removed with the fixture.
    QTemporaryDir dir;
    testsupport::FakeUiServices ui;
    remotetest::FakeChat chat;
    AppContext context;
    remotetest::FakeTransport* net = nullptr;
    std::unique_ptr<TdmRemoteAccess> remote;
    std::unique_ptr<TdmApplicationDatabase> database;
    forms::FormRegistry registry;
    // Filled by the fake company register each time the company information contract runs.
    forms::CompanyRegistration registration;
    Journal journal;
    // Declared last, so it is destroyed before the context, database and registry it uses;
    // TearDown also releases it explicitly.
    std::unique_ptr<TFrmMain> main;
};

}  // namespace mwtest
