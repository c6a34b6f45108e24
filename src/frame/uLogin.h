#pragma once
// TFrmLogin: the first window. While it is open it checks for a newer version (and updates the program), lets
// the user pick a remembered login of a company account or type one, logs in, loads the session data under the
// progress window, starts the chat facade and closes. It also writes the region tables the company registration
// reads, and opens that registration.
//
// The start-up routine creates it without owner, runs it modally and frees it; whether a user is logged in
// afterwards (TdmRemoteAccess::UserLogin) decides whether the main window follows.

#include "remote/SelfUpdate.h"

#include <QDialog>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

struct AppContext;
class EnterAsTab;
class IChatFacade;
class LoginBanner;
class LoginUserList;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class QToolButton;

class TFrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TFrmLogin(AppContext& context, QWidget* parent = nullptr);
    ~TFrmLogin() override;

    // ---- Seams (set before the form is shown) ----------------------------------------------------------------
    // The downloader of the update check (not owned); by default an HTTP downloader of the form's own.
    void setUpdateDownloader(selfupdate::IUpdateDownloader* downloader) { m_downloader = downloader; }
    // Where the update check looks and which folders it empties; by default the program's own.
    void setUpdateSettings(const selfupdate::UpdateController::Settings& settings) { m_updateSettings = settings; }
    // Replaces the start of the update script (tests).
    void setUpdateLauncher(selfupdate::Launcher launcher) { m_launcher = std::move(launcher); }
    // Makes the chat facade after a login (not owned by the form); by default the program's facade without chat,
    // owned by the application object.
    void setChatFacadeFactory(std::function<IChatFacade*()> factory) { m_chatFactory = std::move(factory); }
    // The company account that is refused (the setting's value by default).
    void setSpecialCorpAccount(const QString& account) { m_specialCorpAccount = account; }

    // ---- Controls ---------------------------------------------------------------------------------------------
    // Only the page shown first (the version check) is made with the form; the login and download pages are made
    // the first time they are shown, and their controls are null until then.
    LoginBanner* pnlSlider = nullptr;
    QStackedWidget* pcMain = nullptr;
    QWidget* tsLogin = nullptr;     // "用户登录"
    QWidget* tsCheck = nullptr;     // "检查最新版本"
    QWidget* tsDownload = nullptr;  // "下载更新"
    QWidget* tsUserType = nullptr;  // "用户类型选择", never shown
    QLabel* lblVersion = nullptr;   // footer: "当前版本：" + version + three blanks

    // Login page
    QLineEdit* edtCorpAccount = nullptr;
    QLineEdit* edtUserAccount = nullptr;
    QToolButton* btnUserList = nullptr;  // the drop-down button at the right of the personal account field
    QLineEdit* edtPassword = nullptr;
    QCheckBox* chkSavePw = nullptr;
    // Shown beside a disabled "保存密码" where no secret service keeps passwords on this computer.
    QLabel* lblSavePwUnavailable = nullptr;
    QPushButton* btnLogin = nullptr;
    QPushButton* lblRegister = nullptr;   // "注册帐号"
    QPushButton* lblForgetPw = nullptr;   // "忘记密码？"
    QPushButton* lblExit = nullptr;       // "退出系统"
    QPointer<LoginUserList> pnlUserList;  // remade for every full company account
    int FUserCount = 0;

    // Check page
    QLabel* lblCheckCaption = nullptr;  // "正在检查服务器上的最新版本："
    QLabel* lblCurVersion = nullptr;    // "当前使用版本：" + version
    QProgressBar* pbCheck = nullptr;

    // Download page
    QLabel* lblNewVersion = nullptr;  // "最新发布版本：" + offered version
    QProgressBar* pbTotal = nullptr;
    QLabel* lblTotalPercent = nullptr;
    QLabel* lblState = nullptr;
    QLabel* lblFileName = nullptr;
    QProgressBar* pbFile = nullptr;
    QTextBrowser* mmoMessage = nullptr;  // the offered version's message lines, scrolling
    QLabel* lblNotice = nullptr;         // "正在更新，请勿关闭系统。"

    QTimer* tmrCheck = nullptr;  // one-shot, 1000 ms after every activation

    // ---- Handlers -------------------------------------------------------------------------------------------
    // Every time the form is shown: the check page, then the update check after tmrCheck.
    void FormActivate();
    void tmrCheckTimer();
    // After the update check: the login page, filled from the last company account.
    void ShowLoginPage();
    // At a key typed in the company account field (pressed and released there).
    void edtCorpAccountKeyUp();
    bool canKeepPasswords() const;
    void btnUserListClick();
    void UserLabelClick(const QString& account);
    void UserDeleteClick(int row, const QString& account);
    void btnLoginClick();
    void lblRegisterClick();
    void lblForgetPwClick();
    void lblExitClick();
    // Ends the form without a login; ignored while the login call waits.
    void reject() override;

    static QString forgetPasswordText();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // uLoginPages.cpp
    void buildForm();
    QWidget* buildLoginPage();
    QWidget* buildCheckPage();
    QWidget* buildDownloadPage();
    QWidget* buildFooter();
    // Make the page (and wire its controls) the first time it is needed.
    void ensureLoginPage();
    void ensureDownloadPage();
    void connectUpdatePages(selfupdate::UpdateController& controller);
    // uLogin.cpp: the login page's controls to the handlers.
    void connectLoginPage();

    void setUserFieldsEnabled(bool enabled);
    void rebuildUserList();
    // The steps after an accepted login, with the entries as they were sent.
    void loadSessionData(const QString& corp, const QString& user, const QString& password, bool savePassword);

    AppContext& m_context;
    EnterAsTab* m_enterAsTab = nullptr;
    QTimer* m_marquee = nullptr;
    selfupdate::IUpdateDownloader* m_downloader = nullptr;
    std::unique_ptr<selfupdate::IUpdateDownloader> m_ownDownloader;
    std::optional<selfupdate::UpdateController::Settings> m_updateSettings;
    selfupdate::Launcher m_launcher;
    std::function<IChatFacade*()> m_chatFactory;
    QString m_specialCorpAccount;
    bool m_checking = false;
    bool m_loggingIn = false;
    QPointer<QWidget> m_focusOnReturn;  // where the login page's focus goes when it shows next (else the account)
    // Keys pressed while the company-account field had the focus and not yet released: only their release
    // reloads the personal logins, not the release of a key pressed elsewhere (Enter closing a message box).
    QSet<int> m_corpKeysDown;
};
