/*
 * Builds the personal settings dialog. Two checkable tool buttons act as tabs over a stacked
 * widget that holds an input method page and a password page. The input method list is item 0, the
 * system's own, followed by whatever the process-wide source returns; that source is set with
 * setInputMethodSource before the form is built. Saving an input method stores it in the session
 * first and then sends it to the server. A password change is checked locally against the
 * session's copy, then sent, and the session copy is updated only after the server accepts it.
 * showOnly hides both tabs and fixes one page.
 */
#include "frame/uUserManagement.h"

#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "frame/UserFormValidator.h"
#include "frame/UserFormsCommon.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/PasswordField.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace userforms;

namespace {

// A function-local static is created on first use, and every form shares it. Until a source is set
// it is empty, and the list holds only the system's own entry.
std::function<QStringList()>& inputMethodSource()
{
    static std::function<QStringList()> source;
    return source;
}

// A checkable, flat button used as a tab. Exclusivity comes from the button group in buildTabs.
QToolButton* tabButton(const QString& text, const QIcon& icon, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setIcon(icon);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setMinimumHeight(30);
    return b;
}

// A page's action button: its glyph before the text; Enter in the page's fields does not press it.
QPushButton* pageButton(QWidget* page, ui::Glyph glyph, const QString& text, const char* name)
{
    auto* b = new QPushButton(ui::glyphIcon(glyph), text, page);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// A page: its form at the top, the notes under it, its button at the right end below them, `spacing` apart.
void layPage(QWidget* page, int spacing, QFormLayout* form, std::initializer_list<QLabel*> notes, QPushButton* button)
{
    // The final stretch keeps the form, notes and button at the top of the page.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 16, 8, 8);
    layout->setSpacing(spacing);
    layout->addLayout(form);
    for (QLabel* note : notes)
        layout->addWidget(note);
    layout->addLayout(forms::trailingButtons({button}));
    layout->addStretch(1);
}

}  // namespace

void TFrmUserManagement::setInputMethodSource(std::function<QStringList()> source)
{
    // Only forms built afterwards see the new source, because the list is filled once in
    // buildImePage.
    inputMethodSource() = std::move(source);
}

TFrmUserManagement::TFrmUserManagement(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmUserManagement"), QStringLiteral("个人设置"));
    // The key filter must exist before the pages are built, because both pages attach their fields
    // to it.
    m_keys = new AlphaNumericKeyFilter(services(), this);

    QHBoxLayout* tabRow = buildTabs();
    // pcMain must exist before the pages are built, since each page takes it as parent.
    pcMain = new QStackedWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    buildImePage();
    buildPasswordPage();
    pcMain->addWidget(tsIme);
    pcMain->addWidget(tsPassword);
    connect(tabIme, &QToolButton::clicked, this, [this] { showPage(tsIme); });
    connect(tabPassword, &QToolButton::clicked, this, [this] { showPage(tsPassword); });

    btnClose = forms::button(this, QStringLiteral("关闭"), "btnClose");
    btnClose->setAutoDefault(false);
    connect(btnClose, &QPushButton::clicked, this, &TFrmUserManagement::btnCloseClick);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(18, 12, 18, 14);
    root->setSpacing(6);
    root->addLayout(tabRow);
    root->addWidget(pcMain, 1);
    root->addLayout(forms::trailingButtons({btnClose}));
    setMinimumSize(440, 300);

    FormCreate();
    // The session's input method is chosen when the list has it (not the system's own at position 0).
    const int index = cbbime->findText(sessionImeName(this->context()));
    // For example, a match at 2 selects 2, while a miss (-1) or a match at 0 selects the system's
    // own entry.
    cbbime->setCurrentIndex(index >= 1 ? index : 0);
    showPage(tsIme);
}

QHBoxLayout* TFrmUserManagement::buildTabs()
{
    tabIme = tabButton(QStringLiteral("输入法设置"), ui::glyphIcon(ui::Glyph::InputMethod), this);
    tabIme->setObjectName(QStringLiteral("tabIme"));
    tabPassword = tabButton(QStringLiteral("登录密码修改"), ui::glyphIcon(ui::Glyph::Password), this);
    tabPassword->setObjectName(QStringLiteral("tabPassword"));
    // Only one tab can be checked at a time. showPage also sets both check states directly,
    // because it is called without a click.
    auto* tabs = new QButtonGroup(this);
    tabs->setExclusive(true);
    tabs->addButton(tabIme);
    tabs->addButton(tabPassword);
    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(4);
    tabRow->addWidget(tabIme);
    tabRow->addWidget(tabPassword);
    tabRow->addStretch(1);
    return tabRow;
}

void TFrmUserManagement::buildImePage()
{
    tsIme = new QWidget(pcMain);
    tsIme->setObjectName(QStringLiteral("tsIme"));
    cbbime = new QComboBox(tsIme);
    cbbime->setObjectName(QStringLiteral("cbbime"));
    // Item 0 stands for the system's own input method; btnSaveImeClick saves it as an empty name.
    cbbime->addItem(text::systemDefaultIme);
    // The source is called only when one has been set.
    if (inputMethodSource())
        cbbime->addItems(inputMethodSource()());
    m_keys->attachKeysOnly(cbbime);
    btnSaveIme = pageButton(tsIme, ui::Glyph::Save, QStringLiteral("保存当前选定的输入法"), "btnSaveIme");
    connect(btnSaveIme, &QPushButton::clicked, this, &TFrmUserManagement::btnSaveImeClick);
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(10);
    form->addRow(QStringLiteral("默认输入法："), cbbime);
    layPage(tsIme, 12, form, {noteLabel(QStringLiteral("选择输入法后，将会在编辑时，自动切换到该输入法。"), tsIme)},
            btnSaveIme);
}

void TFrmUserManagement::buildPasswordPage()
{
    tsPassword = new QWidget(pcMain);
    tsPassword->setObjectName(QStringLiteral("tsPassword"));
    edtold = passwordEdit(tsPassword, QStringLiteral("edtold"), *m_keys);
    edtnew = passwordEdit(tsPassword, QStringLiteral("edtnew"), *m_keys);
    edtconfirm = passwordEdit(tsPassword, QStringLiteral("edtconfirm"), *m_keys);
    // Enter moves focus to the next field instead of pressing a button.
    for (QLineEdit* e : {edtold, edtnew, edtconfirm})
        bindEnterAsTab(e);
    btnChangePw = pageButton(tsPassword, ui::Glyph::Password, QStringLiteral("修改密码"), "btnChangePw");
    connect(btnChangePw, &QPushButton::clicked, this, &TFrmUserManagement::btnChangePwClick);
    auto* form = forms::captionedForm(10);
    form->addRow(QStringLiteral("原密码："), edtold);
    form->addRow(QStringLiteral("新密码："), edtnew);
    form->addRow(QStringLiteral("确认新密码："), edtconfirm);
    auto* rule = noteLabel(text::passwordTooShort, tsPassword);
    rule->setObjectName(QStringLiteral("lblRule"));
    auto* forgot = noteLabel(QStringLiteral("如因忘记原密码而无法修改密码，请联系您所在企业的青枫鹿系统管理员重置您的密码。"),
                             tsPassword, ui::bgrColor(0x000000C0));
    forgot->setObjectName(QStringLiteral("lblHint"));
    layPage(tsPassword, 10, form, {rule, forgot}, btnChangePw);
}

// Keeps the stacked page and the two tab check states in step. The tab clicks, the constructor and
// showOnly all go through here.
void TFrmUserManagement::showPage(QWidget* page)
{
    pcMain->setCurrentWidget(page);
    tabIme->setChecked(page == tsIme);
    tabPassword->setChecked(page == tsPassword);
}

void TFrmUserManagement::showOnly(Page page)
{
    // With both tabs hidden the user cannot leave the page chosen here.
    tabIme->setVisible(false);
    tabPassword->setVisible(false);
    showPage(page == Page::Password ? tsPassword : tsIme);
}

void TFrmUserManagement::btnSaveImeClick()
{
    // A negative index means no item is current. The user is told, and focus returns to the list.
    if (cbbime->currentIndex() < 0) {
        services().messageDlg(text::imeNotChosen, ui::Icon::Information, ui::Ok, this);
        cbbime->setFocus();
        return;
    }
    // The system's own entry is stored and sent as an empty name.
    const QString name = cbbime->currentIndex() == 0 ? QString() : cbbime->currentText();
    // Forms made from now on use the choice, whatever the server answers.
    storeSessionImeName(context(), name);
    // Answered only while the form is still there.
    if (remote::updateForForm(this, context(), kBusiness, imeParams(name),
                              remote::FailureNotice::message(text::imeFailed)))
        services().messageDlg(text::imeSaved, ui::Icon::Information, ui::Ok, this);
}

void TFrmUserManagement::btnChangePwClick()
{
    // The button stays disabled until this method returns, so clicks during the server wait send
    // nothing twice.
    const auto busy = forms::disabledWhile(btnChangePw);

    const QString sessionPw = sessionPassword(context());
    // The old password typed by the user is compared with the session copy. A failure carries the
    // message and the field that should get focus.
    if (const Check failure = checkOwnPasswordChange(edtold->text(), sessionPw, edtnew->text(), edtconfirm->text())) {
        // If the form is gone once the box closes, nothing more is touched.
        if (!forms::survives(this, [&] { services().showInfoBox(failure->text, this); }))
            return;
        // Any focus other than the old password or the confirm field goes to the new password
        // field.
        if (failure->focus == Field::OldPassword)
            edtold->setFocus();
        else
            (failure->focus == Field::Confirm ? edtconfirm : edtnew)->setFocus();
        return;
    }
    // The confirm field's text is what gets sent and then stored.
    const QString newPassword = edtconfirm->text();
    // On a refusal the call shows the change-failed box, and the session copy keeps the old
    // password.
    if (!remote::updateForForm(this, context(), kBusiness,
                               ownPasswordParams(sessionUserGuid(context()), edtold->text(), newPassword),
                               remote::FailureNotice::infoBox(text::changeFailed)))
        return;
    storeSessionPassword(context(), newPassword);
    // The dialog closes with Ok only if it survives the success box.
    if (forms::survives(this, [&] { services().showInfoBox(text::changeDone, this); }))
        done(ui::modal::Ok);
}

void TFrmUserManagement::btnCloseClick()
{
    done(ui::modal::Cancel);
}
