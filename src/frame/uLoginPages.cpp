// The login form's controls and pages; the behaviour is in uLogin.cpp.

#include "frame/LoginBanner.h"
#include "frame/uBase.h"
#include "frame/uLogin.h"
#include "platform/widgets/PasswordField.h"
#include "remote/uTools.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sizes of the window and its bands.
struct LoginMetrics {
    // The window is fixed at 471 by 440; the banner takes 187 and the footer 30 of the 440, so the
    // page stack gets the remaining 223 pixels.
    static constexpr int width = 471;
    static constexpr int height = 440;
    static constexpr int bannerHeight = 187;
    static constexpr int footerHeight = 30;
    // Every login field and the login button are this wide, and the drop-down button inside the
    // personal account field is placed from this right edge.
    static constexpr int fieldWidth = 236;
    static constexpr int fieldHeight = 30;
    // All field labels share this width and align right, so the fields in the next grid column
    // line up whatever the caption length.
    static constexpr int labelWidth = 76;
};

// The window keeps to the regular weight of the form font (size and colour mark captions and the login button):
// the first bold text would open the bold CJK face, which costs about as much as building the window at each start.
const char* const kStyle = R"(
#FrmLogin { background: white; }
#tsLogin, #tsCheck, #tsDownload, #tsUserType { background: white; }
QLabel { color: #46514c; }
QLabel[role="caption"] { color: #2b3430; font-size: 14px; }
QLabel[role="fieldLabel"] { color: #59645f; }
QLineEdit {
  border: 1px solid #c9d3ce; border-radius: 4px; padding: 0 8px; background: white;
  selection-background-color: #2e7d5b; color: #1f2723;
}
QLineEdit:focus { border: 1px solid #2e7d5b; }
QLineEdit:disabled { background: #f3f5f4; color: #9aa39f; border-color: #dde3e0; }
QToolButton#btnUserList { border: none; background: transparent; }
QToolButton#btnUserList:hover { background: #e8f3ee; border-radius: 3px; }
QCheckBox { color: #46514c; spacing: 6px; border: 1px solid transparent; border-radius: 3px; padding: 1px 4px 1px 2px; }
QCheckBox:focus { border-color: #2e7d5b; background: #e8f3ee; }
QPushButton#btnLogin {
  background: #2e7d5b; color: white; border: none; border-radius: 4px; font-size: 14px;
  letter-spacing: 2px;
}
QPushButton#btnLogin:hover { background: #35906a; }
QPushButton#btnLogin:focus { border: 2px solid #184a34; }
QPushButton#btnLogin:pressed { background: #256a4c; }
QPushButton#btnLogin:disabled { background: #9fc4b3; }
QPushButton[role="link"] {
  border: 1px solid transparent; border-radius: 3px; background: transparent; color: #2e7d5b; padding: 1px 3px;
}
QPushButton[role="link"]:hover { color: #1f5e43; text-decoration: underline; }
QPushButton[role="link"]:focus { border-color: #2e7d5b; background: #e8f3ee; color: #1f5e43; }
#pnlFooter { background: white; border-top: 1px solid #e1e6e3; }
#lblVersion { color: #8a948f; }
#lblSavePwUnavailable { color: #b5651d; font-size: 11px; }
QProgressBar {
  border: 1px solid #c9d3ce; border-radius: 3px; background: #f3f5f4; height: 14px; text-align: center;
  color: transparent;
}
QProgressBar::chunk { background: #2e7d5b; border-radius: 2px; }
#lblNotice { color: #c0392b; }
#mmoMessage { border: 1px solid #e1e6e3; border-radius: 3px; background: #fafbfa; color: #46514c; }
)";

// Tags the label with the fieldLabel role so the style sheet colours it; the login grid puts each
// one in column 1, beside its field in column 2.
QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("role", QStringLiteral("fieldLabel"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedWidth(LoginMetrics::labelWidth);
    return label;
}

// A flat push button that the style sheet draws as a link through its link role; with auto-default
// off it never becomes the dialog's default button, so Enter in a field does not press it.
QPushButton* linkButton(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setProperty("role", QStringLiteral("link"));
    b->setCursor(Qt::PointingHandCursor);
    // A Tab stop that Enter or Space presses; a click leaves the focus in the field the user was typing in.
    b->setFocusPolicy(Qt::TabFocus);
    b->setAutoDefault(false);
    b->setFlat(true);
    return b;
}

// Each field is fixed at 236 by 30 and is passed to disableInputMethod before it is handed back.
QLineEdit* loginField(const QString& objectName, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setFixedSize(LoginMetrics::fieldWidth, LoginMetrics::fieldHeight);
    disableInputMethod(e);
    return e;
}

// The small down arrow of the personal account field's drop-down button.
QIcon arrowIcon()
{
    // A 12 by 12 transparent pixmap with a two-stroke chevron from (2.5, 4.5) down to (6, 8) and
    // back up to (9.5, 4.5); the button shows it at the same 12 by 12 size, so it is not scaled.
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x6b, 0x76, 0x71), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(2.5, 4.5), QPointF(6, 8), QPointF(9.5, 4.5)}));
    return QIcon(pm);
}

// The range 0 to 100 makes the controller's values read as percent, as the total bar's label shows
// them; the built-in text is hidden and the style sheet also paints it transparent.
QProgressBar* bar(const QString& objectName, QWidget* parent)
{
    auto* b = new QProgressBar(parent);
    b->setObjectName(objectName);
    b->setRange(0, 100);
    b->setValue(0);
    b->setTextVisible(false);
    b->setFixedHeight(14);
    return b;
}

// A page of the login window, named and titled, drawn with the window's style.
QWidget* loginPage(QWidget* window, const QString& name, const QString& title)
{
    // A plain QWidget paints no style-sheet background unless WA_StyledBackground is set, so
    // without it the white background chosen by object name would not show.
    auto* page = new QWidget(window);
    page->setObjectName(name);
    page->setWindowTitle(title);
    page->setAttribute(Qt::WA_StyledBackground);
    return page;
}

}  // namespace

// Called once; the style sheet is set on the form itself, so pages built later as its children
// take it too.
void TFrmLogin::buildForm()
{
    setStyleSheet(QString::fromUtf8(kStyle));
    setFixedSize(LoginMetrics::width, LoginMetrics::height);

    pnlSlider = new LoginBanner(this);
    pnlSlider->setFixedSize(LoginMetrics::width, LoginMetrics::bannerHeight);

    // Every showing starts on the check page: it is the page made with the form. The first page a stack takes
    // becomes its current one and lays itself out, so it goes in first.
    pcMain = new QStackedWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    tsCheck = buildCheckPage();
    pcMain->addWidget(tsCheck);
    // The user-type page is added after the check page, so it never becomes the current page here.
    tsUserType = new QWidget(this);
    tsUserType->setObjectName(QStringLiteral("tsUserType"));
    tsUserType->setWindowTitle(QStringLiteral("用户类型选择"));
    pcMain->addWidget(tsUserType);

    // Top to bottom: banner, page stack, footer; the stack's stretch of 1 gives it all height the
    // fixed banner and footer leave over.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlSlider);
    layout->addWidget(pcMain, 1);
    layout->addWidget(buildFooter());
}

// Idempotent: tsLogin is null until the first call, and every login control is made here, so code
// touching those controls must call this first.
void TFrmLogin::ensureLoginPage()
{
    if (tsLogin)
        return;
    tsLogin = buildLoginPage();
    pcMain->addWidget(tsLogin);
    // The password shows as "*"; the field takes the mask once it has taken the form's style.
    tsLogin->ensurePolished();
    // Runs only after ensurePolished, so the field already carries the form's style when it takes
    // the mask.
    ui::makePasswordField(edtPassword);
    // Runs once per form because of the early return above; a second run would connect each
    // handler twice.
    connectLoginPage();
}

// Same pattern as the login page; each controller lambda calls it, so a progress signal that
// arrives before downloadPageRequested still finds the controls made.
void TFrmLogin::ensureDownloadPage()
{
    if (tsDownload)
        return;
    tsDownload = buildDownloadPage();
    pcMain->addWidget(tsDownload);
}

QWidget* TFrmLogin::buildLoginPage()
{
    QWidget* page = loginPage(this, QStringLiteral("tsLogin"), QStringLiteral("用户登录"));

    edtCorpAccount = loginField(QStringLiteral("edtCorpAccount"), page);
    // The length limit and the validator's {0,10} both cap the account at ten characters.
    edtCorpAccount->setMaxLength(10);
    // ASCII digits only: \d would also let full-width and other scripts' digits in.
    edtCorpAccount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), edtCorpAccount));
    edtCorpAccount->setPlaceholderText(QStringLiteral("10位数字"));

    edtUserAccount = loginField(QStringLiteral("edtUserAccount"), page);
    // The 22-pixel right margin keeps the typed text clear of the 22-pixel drop-down button that
    // sits on top of the field.
    edtUserAccount->setTextMargins(0, 0, 22, 0);
    // A child of the field, not of the page, so it is drawn inside the field and moves with it.
    btnUserList = new QToolButton(edtUserAccount);
    btnUserList->setObjectName(QStringLiteral("btnUserList"));
    btnUserList->setIcon(arrowIcon());
    btnUserList->setIconSize(QSize(12, 12));
    btnUserList->setCursor(Qt::ArrowCursor);
    // With NoFocus a click on the arrow leaves the focus in the field and the button is skipped by
    // Tab.
    btnUserList->setFocusPolicy(Qt::NoFocus);
    // x = 236 - 24 = 212 and y = (30 - 22) / 2 = 4, so the 22 by 22 button is centred vertically
    // and ends 2 pixels before the field's right edge.
    btnUserList->setGeometry(LoginMetrics::fieldWidth - 24, (LoginMetrics::fieldHeight - 22) / 2, 22, 22);

    edtPassword = loginField(QStringLiteral("edtPassword"), page);
    edtPassword->setEchoMode(QLineEdit::Password);
    disableInputMethod(edtPassword);

    chkSavePw = new QCheckBox(QStringLiteral("保存密码"), page);
    chkSavePw->setObjectName(QStringLiteral("chkSavePw"));
    lblSavePwUnavailable = new QLabel(QStringLiteral("无密码保管服务"), page);
    lblSavePwUnavailable->setObjectName(QStringLiteral("lblSavePwUnavailable"));
    // Starts hidden, so the unavailable note takes no room in the options row until something
    // shows it.
    lblSavePwUnavailable->hide();

    btnLogin = new QPushButton(QStringLiteral("登录系统"), page);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setFixedSize(LoginMetrics::fieldWidth, 34);
    btnLogin->setCursor(Qt::PointingHandCursor);
    // A Tab stop after "保存密码" (or after the password while the box is off): the login is done by keyboard alone.
    btnLogin->setFocusPolicy(Qt::StrongFocus);

    lblRegister = linkButton(QStringLiteral("lblRegister"), QStringLiteral("注册帐号"), page);
    lblForgetPw = linkButton(QStringLiteral("lblForgetPw"), QStringLiteral("忘记密码？"), page);
    lblExit = linkButton(QStringLiteral("lblExit"), QStringLiteral("退出系统"), page);

    // Columns 0 and 3 stretch equally and centre the label and field columns; row 6 stretches so
    // the rows stay at the top of the page.
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 14, 0, 8);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(9);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(3, 1);
    grid->addWidget(fieldLabel(QStringLiteral("企业账号："), page), 0, 1);
    grid->addWidget(edtCorpAccount, 0, 2);
    grid->addWidget(fieldLabel(QStringLiteral("用户名："), page), 1, 1);
    grid->addWidget(edtUserAccount, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("密码："), page), 2, 1);
    grid->addWidget(edtPassword, 2, 2);

    // Under the password field: the checkbox, a 4-pixel gap, the unavailable note, then a stretch
    // that pushes the forget-password link to the right.
    auto* options = new QHBoxLayout;
    options->setContentsMargins(0, 0, 0, 0);
    options->addWidget(chkSavePw);
    options->addSpacing(4);
    options->addWidget(lblSavePwUnavailable);
    options->addStretch();
    options->addWidget(lblForgetPw);
    grid->addLayout(options, 3, 2);
    grid->addWidget(btnLogin, 4, 2);

    // Register on the left and exit on the right, on the row below the login button.
    auto* links = new QHBoxLayout;
    links->setContentsMargins(0, 0, 0, 0);
    links->addWidget(lblRegister);
    links->addStretch();
    links->addWidget(lblExit);
    grid->addLayout(links, 5, 2);
    grid->setRowStretch(6, 1);

    // Tab goes down the form, and left to right along a row; the drop-down button is not a Tab stop.
    setTabOrder(edtCorpAccount, edtUserAccount);
    setTabOrder(edtUserAccount, edtPassword);
    setTabOrder(edtPassword, chkSavePw);
    setTabOrder(chkSavePw, lblForgetPw);
    setTabOrder(lblForgetPw, btnLogin);
    setTabOrder(btnLogin, lblRegister);
    setTabOrder(lblRegister, lblExit);
    return page;
}

QWidget* TFrmLogin::buildCheckPage()
{
    QWidget* page = loginPage(this, QStringLiteral("tsCheck"), QStringLiteral("检查最新版本"));

    lblCheckCaption = new QLabel(QStringLiteral("正在检查服务器上的最新版本："), page);
    lblCheckCaption->setObjectName(QStringLiteral("lblCheckCaption"));
    lblCheckCaption->setProperty("role", QStringLiteral("caption"));
    lblCurVersion = new QLabel(page);
    lblCurVersion->setObjectName(QStringLiteral("lblCurVersion"));
    // Its value comes from the update controller's checkBarChanged signal, wired in
    // connectUpdatePages.
    pbCheck = bar(QStringLiteral("pbCheck"), page);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(56, 40, 56, 24);
    layout->setSpacing(12);
    layout->addWidget(lblCheckCaption);
    layout->addWidget(lblCurVersion);
    layout->addSpacing(6);
    layout->addWidget(pbCheck);
    layout->addStretch();
    return page;
}

QWidget* TFrmLogin::buildDownloadPage()
{
    QWidget* page = loginPage(this, QStringLiteral("tsDownload"), QStringLiteral("下载更新"));

    lblNewVersion = new QLabel(page);
    lblNewVersion->setObjectName(QStringLiteral("lblNewVersion"));
    lblNewVersion->setProperty("role", QStringLiteral("caption"));
    pbTotal = bar(QStringLiteral("pbTotal"), page);
    lblTotalPercent = new QLabel(QStringLiteral("0%"), page);
    lblTotalPercent->setObjectName(QStringLiteral("lblTotalPercent"));
    lblTotalPercent->setFixedWidth(40);
    lblTotalPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblState = new QLabel(page);
    lblState->setObjectName(QStringLiteral("lblState"));
    lblFileName = new QLabel(page);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    pbFile = bar(QStringLiteral("pbFile"), page);
    mmoMessage = new QTextBrowser(page);
    mmoMessage->setObjectName(QStringLiteral("mmoMessage"));
    // Both scroll bars are hidden because the marquee timer, not the user, moves the text.
    mmoMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmoMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmoMessage->setFocusPolicy(Qt::NoFocus);
    // Links in the message text are not opened when clicked.
    mmoMessage->setOpenLinks(false);
    lblNotice = new QLabel(QStringLiteral("正在更新，请勿关闭系统。"), page);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));

    auto* total = new QHBoxLayout;
    total->addWidget(new QLabel(QStringLiteral("当前进度："), page));
    total->addWidget(pbTotal, 1);
    total->addWidget(lblTotalPercent);
    auto* file = new QHBoxLayout;
    file->addWidget(lblState);
    file->addWidget(lblFileName, 1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(36, 14, 36, 8);
    layout->setSpacing(6);
    layout->addWidget(lblNewVersion);
    layout->addLayout(total);
    layout->addLayout(file);
    layout->addWidget(pbFile);
    layout->addWidget(mmoMessage, 1);
    layout->addWidget(lblNotice);

    // The message lines scroll slowly upwards and start again at the top.
    m_marquee = new QTimer(this);
    m_marquee->setInterval(60);
    connect(m_marquee, &QTimer::timeout, this, [this] {
        QScrollBar* sb = mmoMessage->verticalScrollBar();
        // One pixel every 60 ms; when the value reaches the maximum it wraps to 0, and text that
        // fits has a maximum of 0, so the value stays at 0 on every tick.
        sb->setValue(sb->value() >= sb->maximum() ? 0 : sb->value() + 1);
    });
    return page;
}

// Fixed at 30 pixels; the stretch before the version label pushes it to the right edge.
QWidget* TFrmLogin::buildFooter()
{
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("pnlFooter"));
    footer->setAttribute(Qt::WA_StyledBackground);
    footer->setFixedHeight(LoginMetrics::footerHeight);
    lblVersion = new QLabel(footer);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    auto* layout = new QHBoxLayout(footer);
    layout->setContentsMargins(12, 0, 8, 0);
    layout->addStretch();
    layout->addWidget(lblVersion);
    return footer;
}

// The form is the context of every connection, so none of these handlers runs once the form is
// destroyed; the check-page controls already exist, the download-page handlers make their page
// first.
void TFrmLogin::connectUpdatePages(selfupdate::UpdateController& controller)
{
    using selfupdate::UpdateController;
    connect(&controller, &UpdateController::checkPageRequested, this, [this] { pcMain->setCurrentWidget(tsCheck); });
    connect(&controller, &UpdateController::checkBarChanged, pbCheck, &QProgressBar::setValue);
    // Makes the page, writes the offered version, puts the message lines one per line, starts the
    // scrolling and then switches the stack to the download page.
    connect(&controller, &UpdateController::downloadPageRequested, this,
            [this](const QString& offered, const QStringList& messages) {
                ensureDownloadPage();
                lblNewVersion->setText(QStringLiteral("最新发布版本：") + offered);
                mmoMessage->setPlainText(messages.join(QLatin1Char('\n')));
                m_marquee->start();
                pcMain->setCurrentWidget(tsDownload);
            });
    // The progress handlers make the download page if needed but do not switch to it; only
    // downloadPageRequested does. A value of 42 sets the bar to 42 and the label to "42%".
    connect(&controller, &UpdateController::totalBarChanged, this, [this](int value) {
        ensureDownloadPage();
        pbTotal->setValue(value);
        lblTotalPercent->setText(QString::number(value) + u'%');
    });
    connect(&controller, &UpdateController::fileBarChanged, this, [this](int value) {
        ensureDownloadPage();
        pbFile->setValue(value);
    });
    connect(&controller, &UpdateController::fileNameChanged, this, [this](const QString& name) {
        ensureDownloadPage();
        lblFileName->setText(name);
    });
    connect(&controller, &UpdateController::stateChanged, this, [this](const QString& state) {
        ensureDownloadPage();
        lblState->setText(state);
    });
}
