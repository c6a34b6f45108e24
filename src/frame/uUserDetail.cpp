/*
 * Dialog that creates or edits one login user: account name, linked staff member chosen through
 * the StaffPicker contract, nickname, enabled flag, remark and, for a new user, a password pair.
 * TableAction == taAppend selects the new-user path at save time. Save runs local checks, then a
 * server query for name uniqueness, then the create or update call; each step shows its own
 * message and stops on failure. Each time the dialog is shown, the administrator account's name
 * and enabled flag are locked.
 */
#include "frame/uUserDetail.h"

#include "forms/Dialogs.h"
#include "forms/FormRegistry.h"
#include "forms/OpenContract.h"
#include "forms/FormWidgets.h"
#include "forms/contracts/Staff.h"
#include "frame/UserFormsCommon.h"
#include "platform/core/AccountRules.h"
#include "platform/core/RightIds.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace userforms;

namespace {

constexpr int kShowNameMax = 50;
constexpr int kRemarkMax = 500;

}  // namespace

TFrmUserDetail::TFrmUserDetail(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmUserDetail"), QStringLiteral("用户信息"));
    // One filter serves the name edit and both password edits.
    m_keys = new AlphaNumericKeyFilter(services(), this);

    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(accounts::kMaxNameLength);
    m_keys->attach(edtName);
    // Enter in the name edit is handled by this form's eventFilter.
    edtName->installEventFilter(this);

    btndtStaff = new QLineEdit(this);
    btndtStaff->setObjectName(QStringLiteral("btndtStaff"));
    // The staff edit is read-only. Only the picker fills it, and the picker also sets Frgnkey.
    btndtStaff->setReadOnly(true);
    btnStaff = forms::pickButton(btndtStaff, QStringLiteral("btnStaff"), ui::glyphIcon(ui::Glyph::Staff),
                                 QStringLiteral("选择员工"));
    connect(btnStaff, &QToolButton::clicked, this, &TFrmUserDetail::btndtStaffPropertiesButtonClick);
    auto* staffRow = new QHBoxLayout;
    staffRow->setSpacing(4);
    staffRow->addWidget(btndtStaff, 1);
    staffRow->addWidget(btnStaff);

    edtShowName = new QLineEdit(this);
    edtShowName->setObjectName(QStringLiteral("edtShowName"));
    edtShowName->setMaxLength(kShowNameMax);
    auto* showNameHint = noteLabel(
        QStringLiteral("昵称是本企业对供应商、客户等外部单位显示的称呼，可使用职务称谓或员工编号代替真实姓名。"), this);

    chkEnabled = new QCheckBox(QStringLiteral("启用此账户允许登录"), this);
    chkEnabled->setObjectName(QStringLiteral("chkEnabled"));
    chkEnabled->setChecked(true);

    mmoRemark = new QPlainTextEdit(this);
    mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
    mmoRemark->setFixedHeight(72);
    // Every text change is checked against the remark limit.
    connect(mmoRemark, &QPlainTextEdit::textChanged, this, &TFrmUserDetail::limitRemark);

    edtDocNum = new QLineEdit(this);
    edtDocNum->setObjectName(QStringLiteral("edtDocNum"));
    edtDocNum->setVisible(false);

    edtCredate = new QLineEdit(this);
    edtCredate->setObjectName(QStringLiteral("edtCredate"));
    edtCredate->setReadOnly(true);

    edtPassword = passwordEdit(this, QStringLiteral("edtPassword"), *m_keys);
    edtPasswordC = passwordEdit(this, QStringLiteral("edtPasswordC"), *m_keys);
    lblPasswordHint = noteLabel(QStringLiteral("密码不得少于6位，由数字和字母共同组成，字母不区分大小写。"), this);

    auto* form = forms::captionedForm(8);
    form->addRow(QStringLiteral("用户账户名："), edtName);
    form->addRow(QStringLiteral("对应职员："), staffRow);
    form->addRow(QStringLiteral("昵称："), edtShowName);
    form->addRow(QString(), showNameHint);
    form->addRow(QString(), chkEnabled);
    form->addRow(QStringLiteral("备注："), mmoRemark);
    form->addRow(QStringLiteral("创建时间："), edtCredate);
    form->addRow(QStringLiteral("登录密码："), edtPassword);
    form->addRow(QStringLiteral("确认密码："), edtPasswordC);
    form->addRow(QString(), lblPasswordHint);
    // The form layout is kept so whole rows can be shown or hidden later.
    m_form = form;

    makeSaveCancel(this, btnSave, btnCancel);
    connect(btnSave, &QPushButton::clicked, this, &TFrmUserDetail::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmUserDetail::btnCancelClick);
    auto* buttons = forms::trailingButtons({btnSave, btnCancel});

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 18, 20, 14);
    root->setSpacing(10);
    root->addLayout(form);
    root->addStretch(1);
    root->addLayout(buttons);
    setMinimumWidth(460);

    FormCreate();
}

void TFrmUserDetail::setPasswordPanelVisible(bool visible)
{
    // Example: passing true shows the two password rows and their hint, and hides the creation
    // time row.
    m_passwordVisible = visible;
    m_form->setRowVisible(edtPassword, visible);
    m_form->setRowVisible(edtPasswordC, visible);
    m_form->setRowVisible(lblPasswordHint, visible);
    // A new user has no creation time yet.
    m_form->setRowVisible(edtCredate, !visible);
}

void TFrmUserDetail::FormActivate()
{
    // For the administrator account, the name and the enabled checkbox are both disabled. The
    // checkbox follows the name edit's state.
    edtName->setEnabled(!rights::isAdministratorAccount(edtName->text()));
    chkEnabled->setEnabled(edtName->isEnabled());
}

void TFrmUserDetail::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    // Runs after the base show, so it sees the name the caller filled in before showing.
    FormActivate();
}

bool TFrmUserDetail::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter with a non-blank name moves to the staff field and opens the picker. With a blank
        // name nothing happens. Either way the key is consumed.
        if (watched == edtName && EnterAsTab::isEnterKey(key)) {
            if (!edtName->text().trimmed().isEmpty()) {
                btndtStaff->setFocus();
                btndtStaffPropertiesButtonClick();
            }
            return true;
        }
    }
    return TFrmBase::eventFilter(watched, event);
}

void TFrmUserDetail::limitRemark()
{
    const QString text = mmoRemark->toPlainText();
    // Example: pasting 520 characters keeps the first 500. The blocker stops the replacement from
    // calling this slot again, and the cursor goes to the end.
    if (text.size() <= kRemarkMax)
        return;
    QSignalBlocker block(mmoRemark);
    mmoRemark->setPlainText(text.left(kRemarkMax));
    mmoRemark->moveCursor(QTextCursor::End);
}

void TFrmUserDetail::btndtStaffPropertiesButtonClick()
{
    AppContext& ctx = context();
    // Without a registered StaffPicker contract the button does nothing.
    if (!ctx.forms().contracts.has<contracts::StaffPicker>())
        return;
    const auto choice = forms::openContract<contracts::StaffPicker>(this, ctx);
    // A cancelled pick leaves the staff, key and nickname unchanged.
    if (!choice)
        return;
    Frgnkey = choice->FSelid;
    btndtStaff->setText(choice->FselName);
    // Each pick overwrites the nickname with the staff member's name.
    edtShowName->setText(choice->FselName);
}

void TFrmUserDetail::focusField(Field field)
{
    switch (field) {
    case Field::Name: edtName->setFocus(); break;
    case Field::Staff: btndtStaff->setFocus(); break;
    case Field::ShowName: edtShowName->setFocus(); break;
    case Field::Password: edtPassword->setFocus(); break;
    case Field::Confirm: edtPasswordC->setFocus(); break;
    default: break;
    }
}

int TFrmUserDetail::CheckUserNameUnique()
{
    const bool isNew = TableAction == taAppend;
    const auto reply = remote::callForForm(this, context(), kBusiness, nameCheckParams(DocEntry, edtName->text(), isNew));
    // 0 means the query failed.
    if (!reply)
        return 0;
    // An empty result gives 2, meaning the name is free. Any row gives 1, meaning the name is
    // taken.
    return reply->dataset(0).rows.isEmpty() ? 2 : 1;
}

void TFrmUserDetail::btnSaveClick()
{
    // Save stays disabled until this method returns.
    const auto busy = forms::disabledWhile(btnSave);

    const bool isNew = TableAction == taAppend;
    UserDetailInput input;
    input.isNew = isNew;
    input.name = edtName->text();
    input.staffText = btndtStaff->text();
    input.showName = edtShowName->text();
    input.password = edtPassword->text();
    input.confirm = edtPasswordC->text();
    if (const Check failure = checkUserDetail(input)) {
        if (!forms::survives(this, [&] { services().showInfoBox(failure->text, this); }))
            return;
        // A staff failure opens the picker straight away instead of only moving focus.
        if (failure->focus == Field::Staff)
            btndtStaffPropertiesButtonClick();
        else
            focusField(failure->focus);
        return;
    }

    int unique = 0;
    // A false survives means the form was destroyed during the query, so nothing more is touched.
    if (!forms::survives(this, [&] { unique = CheckUserNameUnique(); }))
        return;
    if (unique == 0) {
        services().showInfoBox(text::saveFailed, this);
        return;
    }
    if (unique == 1) {
        if (forms::survives(this, [&] { services().showInfoBox(text::nameTaken, this); }))
            edtName->setFocus();
        return;
    }

    UserRecord user;
    if (isNew) {
        // A new user's id is made once and kept, so saving again after a failed create sends the
        // same DocEntry.
        if (m_newDocEntry.isEmpty())
            m_newDocEntry = NewGuidString();
        user.DocEntry = m_newDocEntry;
    } else {
        user.DocEntry = DocEntry;
    }
    user.Name = edtName->text();
    user.ShowName = edtShowName->text();
    user.StaffID = Frgnkey;
    user.Enabled = chkEnabled->isChecked();
    user.Remark = mmoRemark->toPlainText();
    // The password is sent only when creating a user. An edit sends the record alone.
    if (!remote::updateForForm(this, context(), kBusiness,
                               isNew ? newUserParams(user, edtPassword->text()) : editUserParams(user),
                               remote::FailureNotice::infoBox(text::saveFailed)))
        return;
    // DocEntry takes the new id only after the server accepted it, so the caller can read it once
    // the dialog closes with Ok.
    if (isNew)
        DocEntry = user.DocEntry;
    // The dialog closes with Ok only if the form survived the message.
    if (forms::survives(this, [&] { services().showInfoBox(text::saved, this); }))
        done(ui::modal::Ok);
}

void TFrmUserDetail::btnCancelClick()
{
    done(ui::modal::Cancel);
}
