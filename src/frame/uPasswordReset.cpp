/*
 * Dialog for typing a new password twice and sending it to the server for the user whose id the
 * caller puts in docEntry. Both edits share one key filter, and Enter moves on like Tab. Save
 * first checks the pair locally with checkNewPasswords, then sends the reset, then reports success
 * and closes with Ok. Each failure shows its message and leaves the dialog open; Cancel closes
 * with Cancel.
 */
#include "frame/uPasswordReset.h"

#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "frame/UserFormValidator.h"
#include "frame/UserFormsCommon.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace userforms;

TFrmPasswordReset::TFrmPasswordReset(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmPasswordReset"), QStringLiteral("重设密码"));
    // One filter, owned by the form, is handed to both password edits.
    m_keys = new AlphaNumericKeyFilter(services(), this);

    edtnew = passwordEdit(this, QStringLiteral("edtnew"), *m_keys);
    edtconfirm = passwordEdit(this, QStringLiteral("edtconfirm"), *m_keys);
    for (QLineEdit* e : {edtnew, edtconfirm})
        bindEnterAsTab(e);

    auto* form = forms::captionedForm(10);
    form->addRow(QStringLiteral("新密码："), edtnew);
    form->addRow(QStringLiteral("确认新密码："), edtconfirm);

    // The two rules stand on lines of their own.
    auto* rules = noteLabel(QStringLiteral("1.密码不得少于6位\n2.必须含有数字和字母，字母不区分大小写。"), this);
    rules->setObjectName(QStringLiteral("lblRules"));
    rules->setWordWrap(false);

    makeSaveCancel(this, btnSave, btnCancel);
    connect(btnSave, &QPushButton::clicked, this, &TFrmPasswordReset::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmPasswordReset::btnCancelClick);
    auto* buttons = forms::trailingButtons({btnSave, btnCancel});

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 20, 24, 14);
    root->setSpacing(12);
    root->addLayout(form);
    root->addWidget(rules);
    root->addStretch(1);
    root->addLayout(buttons);
    setMinimumWidth(380);

    FormCreate();
}

void TFrmPasswordReset::btnSaveClick()
{
    // Save stays disabled while the guard lives, to the end of this method, so a second click
    // cannot start a second request.
    const auto busy = forms::disabledWhile(btnSave);

    // A failed check names the field to refocus: Confirm puts focus on the confirmation edit, and
    // anything else on the new-password edit.
    if (const Check failure = checkNewPasswords(edtnew->text(), edtconfirm->text())) {
        // Focus is set only if the form still exists after the modal message box closes.
        if (forms::survives(this, [&] { services().messageDlg(failure->text, ui::Icon::Information, ui::Ok, this); }))
            (failure->focus == Field::Confirm ? edtconfirm : edtnew)->setFocus();
        return;
    }
    // The confirmation's text is sent, trimmed of surrounding blanks. A failed call shows the
    // reset-failed notice and keeps the dialog open.
    if (!remote::updateForForm(this, context(), kBusiness, resetPasswordParams(docEntry, edtconfirm->text().trimmed()),
                               remote::FailureNotice::infoBox(text::resetFailed)))
        return;
    // The dialog closes with Ok only after the success message, and only if the form survived it.
    if (forms::survives(this, [&] { services().messageDlg(text::resetDone, ui::Icon::Information, ui::Ok, this); }))
        done(ui::modal::Ok);
}

void TFrmPasswordReset::btnCancelClick()
{
    done(ui::modal::Cancel);
}
