#include "frame/uLogin.h"

#include "forms/Dialogs.h"
#include "frame/LoginBanner.h"
#include "frame/LoginRules.h"
#include "frame/LoginUserList.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/Chat.h"
#include "frame/NoChatFacade.h"
#include "frame/RegistrationEntry.h"
#include "frame/Regions.h"
#include "frame/uBase.h"
#include "platform/widgets/ProgressGuard.h"
#include "platform/widgets/Teardown.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/IChatFacade.h"
#include "remote/RemoteError.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uApplicationDatabase.h"
#include "remote/uConst.h"
#include "remote/uTools.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

QString TFrmLogin::forgetPasswordText()
{
    return QStringLiteral("请联系您所在单位的系统管理员重设密码或者\r\r联系青枫鹿客服人员恢复原始密码。400-613-2870");
}

TFrmLogin::TFrmLogin(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_specialCorpAccount(login::specialCorpAccount())
{
    setObjectName(QStringLiteral("FrmLogin"));
    // No close box: the form ends through its own links (a close by the window manager still ends the program).
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(formFont(12));
    m_enterAsTab = new EnterAsTab(this);
    buildForm();

    tmrCheck = new QTimer(this);
    tmrCheck->setObjectName(QStringLiteral("tmrCheck"));
    tmrCheck->setSingleShot(true);
    tmrCheck->setInterval(1000);
    connect(tmrCheck, &QTimer::timeout, this, &TFrmLogin::tmrCheckTimer);

    // Creation: the previous run's update script is gone by now; its work is done.
    selfupdate::RemoveLeftOverUpdateScript(AppPath());
    setWindowTitle(ui::applicationTitle());
    regions::writeMissingTables(AppDataPath());
}

TFrmLogin::~TFrmLogin()
{
    // The base destructor hides the window after this: the focused field's last signals must not reach it.
    ui::disconnectChildrenFrom(this);
}

void TFrmLogin::connectLoginPage()
{
    m_enterAsTab->bind(edtCorpAccount);
    m_enterAsTab->bind(edtUserAccount);
    m_enterAsTab->bind(edtPassword);
    m_enterAsTab->bindTo(chkSavePw, btnLogin);
    edtCorpAccount->installEventFilter(this);

    connect(btnUserList, &QToolButton::clicked, this, &TFrmLogin::btnUserListClick);
    connect(btnLogin, &QPushButton::clicked, this, &TFrmLogin::btnLoginClick);
    connect(lblRegister, &QPushButton::clicked, this, &TFrmLogin::lblRegisterClick);
    connect(lblForgetPw, &QPushButton::clicked, this, &TFrmLogin::lblForgetPwClick);
    connect(lblExit, &QPushButton::clicked, this, &TFrmLogin::lblExitClick);
    connect(edtUserAccount, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.trimmed().isEmpty())
            edtPassword->clear();
    });
    setUserFieldsEnabled(false);
}

void TFrmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TFrmLogin::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the form: leaving it ends the program, which only "退出系统" should do.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFrmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtCorpAccount) {
        if (event->type() == QEvent::KeyPress) {
            m_corpKeysDown.insert(static_cast<QKeyEvent*>(event)->key());
        } else if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            // An auto-repeated key sends releases while it is still held: only its last release counts.
            if (!key->isAutoRepeat() && m_corpKeysDown.remove(key->key()))
                edtCorpAccountKeyUp();
        } else if (event->type() == QEvent::FocusOut) {
            m_corpKeysDown.clear();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Activation and the update check ---------------------------------------------------------------------------

void TFrmLogin::FormActivate()
{
    const QString version = VersionText(1, true);
    lblCurVersion->setText(QStringLiteral("当前使用版本：") + version);
    lblVersion->setText(QStringLiteral("当前版本：") + version + QStringLiteral("   "));
    pbCheck->setValue(0);
    pcMain->setCurrentWidget(tsCheck);
    if (!m_checking)
        tmrCheck->start();
}

void TFrmLogin::tmrCheckTimer()
{
    tmrCheck->stop();
    if (m_checking)
        return;
    m_checking = true;

    const selfupdate::UpdateController::Settings settings =
        m_updateSettings ? *m_updateSettings : selfupdate::UpdateController::Settings::fromProgram();
    if (!m_downloader) {
        m_ownDownloader = std::make_unique<selfupdate::HttpUpdateDownloader>(
            30'000, m_context.remote().settings().caCertificatesFile);
        m_downloader = m_ownDownloader.get();
    }
    selfupdate::IUpdateDownloader* downloader = m_downloader;
    const QUrl statusUrl = settings.manifestUrl.resolved(QUrl(selfupdate::kServiceStatusPath));
    TdmRemoteAccess* remote = &m_context.remote();

    ui::UiServices* services = &m_context.services();
    auto checkVersion = [remote, downloader, statusUrl, services](QString& info) {
        // The service status is looked at only while this check runs: the downloader belongs to the form.
        remote->setServiceStatusCheck([downloader, statusUrl, services] {
            selfupdate::CheckServiceStatus(*downloader, statusUrl, *services);
        });
        double version = 0;
        QDateTime created;
        const bool ok = remote->CheckVersion(version, created, info);
        remote->setServiceStatusCheck({});
        return ok;
    };

    selfupdate::UpdateController controller(settings, *downloader, checkVersion, m_context.services());
    if (m_launcher)
        controller.setLauncher(m_launcher);
    connectUpdatePages(controller);
    connect(&controller, &selfupdate::UpdateController::loginPageRequested, this, &TFrmLogin::ShowLoginPage);
    const auto outcome = forms::unlessClosed(this, [&] { return std::optional(controller.UpdateCheck()); });
    if (!outcome)
        return;
    m_checking = false;
    if (*outcome == selfupdate::UpdateController::Outcome::CloseForm)
        reject();  // no user is logged in: the program ends
}

void TFrmLogin::ShowLoginPage()
{
    if (m_marquee)
        m_marquee->stop();
    ensureLoginPage();
    pcMain->setCurrentWidget(tsLogin);
    QWidget* focus = m_focusOnReturn ? m_focusOnReturn.data() : edtCorpAccount;
    m_focusOnReturn = nullptr;
    focus->setFocus();
    TdmApplicationDatabase* db = &m_context.database();
    // Kept passwords live in the desktop's secret service; without one nothing is kept: the box cannot be ticked
    // and says why beside it.
    const bool canKeep = canKeepPasswords();
    const QString why = canKeep ? QString() : QStringLiteral("本机没有可用的密码保管服务，密码不会被保存。");
    chkSavePw->setEnabled(canKeep);
    if (!canKeep)
        chkSavePw->setChecked(false);
    // Enter after the password goes on to the box, or straight to "登录系统" when the box cannot be ticked: the
    // link between them in the Tab order is no stop of the typing.
    m_enterAsTab->bindTo(edtPassword, canKeep ? static_cast<QWidget*>(chkSavePw) : btnLogin);
    chkSavePw->setToolTip(why);
    lblSavePwUnavailable->setToolTip(why);
    lblSavePwUnavailable->setVisible(!canKeep);
    if (db->LastCorpAccount().isEmpty())
        return;
    setUserFieldsEnabled(edtCorpAccount->text().size() == login::kCorpAccountLength);
    edtCorpAccount->setText(db->LastCorpAccount());
    edtCorpAccountKeyUp();
}

bool TFrmLogin::canKeepPasswords() const
{
    return m_context.database().canKeepPasswords();
}

// ---- Company account and the remembered logins -----------------------------------------------------------------

void TFrmLogin::setUserFieldsEnabled(bool enabled)
{
    edtUserAccount->setEnabled(enabled);
    edtPassword->setEnabled(enabled);
}

void TFrmLogin::edtCorpAccountKeyUp()
{
    ensureLoginPage();
    if (edtCorpAccount->text().size() != login::kCorpAccountLength) {
        setUserFieldsEnabled(false);
        edtUserAccount->clear();
        edtPassword->clear();
        return;
    }
    setUserFieldsEnabled(true);
    edtUserAccount->clear();
    edtPassword->clear();
    chkSavePw->setChecked(false);

    TdmApplicationDatabase* db = &m_context.database();
    db->LoginAccountList().clear();
    const QString corp = edtCorpAccount->text();
    remote::catchRemoteError([&] { db->LoadUserList(corp); }, m_context.services(), this);
    rebuildUserList();

    const TLoginAccountList& list = db->LoginAccountList();
    if (list.isEmpty())
        return;
    if (db->LastUserIndex() < 0 || db->LastUserIndex() >= list.size())
        db->LastUserIndex() = 0;
    const TLoginAccountItem& item = list.at(db->LastUserIndex());
    edtUserAccount->setText(item.UserAccount);
    edtPassword->setText(item.UserPassword);
    chkSavePw->setChecked(item.SavePassword && canKeepPasswords());
}

void TFrmLogin::rebuildUserList()
{
    if (pnlUserList) {
        pnlUserList->hide();
        pnlUserList->deleteLater();
    }
    QStringList accounts;
    for (const TLoginAccountItem& item : m_context.database().LoginAccountList())
        accounts << item.UserAccount;
    pnlUserList = new LoginUserList(accounts, edtUserAccount->width(), btnUserList, this);
    pnlUserList->hide();
    FUserCount = pnlUserList->rowCount();
    connect(pnlUserList, &LoginUserList::accountChosen, this, &TFrmLogin::UserLabelClick);
    connect(pnlUserList, &LoginUserList::deleteRequested, this, &TFrmLogin::UserDeleteClick);
}

void TFrmLogin::btnUserListClick()
{
    ensureLoginPage();
    if (FUserCount <= 0 || !pnlUserList)
        return;
    if (pnlUserList->isVisible()) {
        pnlUserList->hide();
        return;
    }
    pnlUserList->move(edtUserAccount->mapToGlobal(QPoint(0, edtUserAccount->height() + 3)));
    pnlUserList->show();
    pnlUserList->setFocus();
}

void TFrmLogin::UserLabelClick(const QString& account)
{
    ensureLoginPage();
    if (pnlUserList)
        pnlUserList->hide();
    edtUserAccount->setText(account);
    if (account.isEmpty())
        return;
    QString password;
    bool save = false;
    m_context.database().GetUserPw(account, password, save);
    edtPassword->setText(password);
    chkSavePw->setChecked(save && canKeepPasswords());
}

void TFrmLogin::UserDeleteClick(int row, const QString& account)
{
    ensureLoginPage();
    if (account == edtUserAccount->text()) {
        edtUserAccount->clear();
        edtPassword->clear();
    }
    FUserCount = pnlUserList ? pnlUserList->rowCount() : 0;
    TdmApplicationDatabase* db = &m_context.database();
    TLoginAccountList& list = db->LoginAccountList();
    if (row >= 0 && row < list.size())
        list.removeAt(row);
    m_context.remote().setCorpAccount(edtCorpAccount->text());
    db->SaveRegistry(0);
}

// ---- Login -----------------------------------------------------------------------------------------------------

void TFrmLogin::btnLoginClick()
{
    ensureLoginPage();
    if (m_loggingIn)
        return;
    const QString corp = edtCorpAccount->text();
    const QString user = edtUserAccount->text();
    const QString password = edtPassword->text();
    // Read once: the fields stay editable while the call waits, and what was sent is what the steps use.
    const bool savePassword = chkSavePw->isChecked();
    if (!login::isLoginInputAcceptable(corp, user, password, m_specialCorpAccount)) {
        m_context.services().showInfoBox(login::kIncompleteInputText, this);
        return;
    }
    TdmRemoteAccess* remote = &m_context.remote();

    // The window stays live while the calls wait: the button is off until every way out.
    m_loggingIn = true;
    btnLogin->setEnabled(false);
    bool accepted = false;
    if (!forms::survives(this, [&] {
            remote::catchRemoteError([&] { accepted = remote->UserLoginOperate(corp, user, password); },
                                     m_context.services(), this);
        }))
        return;
    // The dashboard's figures take the server longest of what follows a login: they leave now, on a connection
    // of their own, and come while the session's data loads and the main window is made.
    if (accepted)
        m_context.database().startMainUIValues();
    if (accepted && !forms::survives(this, [&] { loadSessionData(corp, user, password, savePassword); }))
        return;
    m_loggingIn = false;
    btnLogin->setEnabled(true);
    if (accepted)
        accept();
}

void TFrmLogin::loadSessionData(const QString& corp, const QString& user, const QString& password,
                                bool savePassword)
{
    AppContext& ctx = m_context;
    TdmRemoteAccess* remote = &ctx.remote();
    TdmApplicationDatabase* db = &ctx.database();

    // Each step that fails has shown its own message; the next one follows all the same.
    ui::ProgressGuard progress(m_context.services(), this, QStringLiteral("初始化系统数据："));
    progress.step(20);
    db->GetCompany();
    progress.step(30);
    db->GetCurrentUserRights();
    progress.step(40);
    db->AddUser(corp, remote->UserAccount(), remote->UserPw(), savePassword);
    progress.step(60);
    if (!ctx.chatStarted()) {
        IChatFacade* facade = m_chatFactory ? m_chatFactory() : nullptr;
        if (!m_chatFactory)
            if (const auto client = ctx.forms().contracts.open<contracts::ChatClient>(ctx, nullptr))
                facade = client->facade;
        ctx.setChat(facade ? facade : new NoChatFacade(ctx.remote(), qApp));
    }
    ctx.chat().ThreadLogin(corp, user, password);
    progress.step(80);
    // The dashboard's figures are not waited for here (their load left when the login was accepted).
    progress.step(90);
    db->GetMainUINews();
}

// ---- Links -----------------------------------------------------------------------------------------------------

void TFrmLogin::lblRegisterClick()
{
    // Not while the login call waits: its answer decides what follows (the registration comes before a login).
    if (m_loggingIn)
        return;
    // Hidden without ending the modal run that shows the form (QDialog's own hide would end it).
    const QPoint at = pos();
    QWidget::setVisible(false);
    if (!forms::survives(this, [&] { registrationEntry().RunCompanyRegister(m_context); }))
        return;
    // Back where the user left it, not centred anew: the user goes on typing where the fields were.
    move(at);
    // The focus comes back to the link that opened the registration once the login page shows again, not to the
    // first field the page gives it.
    m_focusOnReturn = lblRegister;
    show();  // shown again in every case: activation runs again, update check included
}

void TFrmLogin::lblForgetPwClick()
{
    m_context.services().showInfoBox(forgetPasswordText(), this);
}

void TFrmLogin::lblExitClick()
{
    reject();
}

void TFrmLogin::reject()
{
    // While the login call waits the form stays: the answer decides whether the program goes on to the main
    // window. A click on "退出系统" or a close of the window in that time would otherwise be overruled by the
    // login that was already under way.
    if (m_loggingIn)
        return;
    QDialog::reject();
}
