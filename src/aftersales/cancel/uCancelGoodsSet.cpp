/*
 * Builds the modal reason dialog and decides how it closes. The constructor lays out the red hint,
 * the starred caption, the reason editor and two buttons; OK checks the reason and Cancel rejects.
 * btnOKClick and output both pass the editor's text through cancelgoods::reasonToSend. So the
 * dialog closes with kConfirmed only when output() will have a reason to return.
 */
#include "aftersales/cancel/uCancelGoodsSet.h"

#include "aftersales/cancel/CancelGoodsRules.h"
#include "forms/FormWidgets.h"
#include "platform/widgets/UiServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmCancelGoodsSet::TFrmCancelGoodsSet(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    // A plain modal window of fixed size: no system buttons beyond the title.
    openAsDialog(QStringLiteral("FrmCancelGoodsSet"), cancelgoods::kCaption, TitleBar::FixedTitleOnly, {440, 250});
    setStyleSheet(QStringLiteral("TFrmCancelGoodsSet { background: white; }"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(18, 14, 18, 14);
    root->setSpacing(8);

    lblHint = new QLabel(cancelgoods::kHint, this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setFont(formFont(12));
    lblHint->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    root->addWidget(lblHint);

    auto* caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("lblRemark"));
    caption->setFont(formFont(12));
    caption->setTextFormat(Qt::RichText);
    caption->setText(QStringLiteral("取消采购原因：<span style=\"color:#ff0000\">*</span>"));
    root->addWidget(caption);

    mmoRemark = new QPlainTextEdit(this);
    mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
    mmoRemark->setFont(formFont(12));
    mmoRemark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoRemark->setPlaceholderText(QStringLiteral("此处可以录入一些您对此配件的一些采购要求或者说明。"));
    mmoRemark->setToolTip(mmoRemark->placeholderText());
    root->addWidget(mmoRemark, 1);

    btnOK = forms::button(this, QStringLiteral("确定(&S)"), "btnOK");
    // Neither button is a default one, so pressing Enter never closes the dialog; only a click or
    // a button's Alt accelerator does.
    btnOK->setDefault(false);
    btnOK->setAutoDefault(false);
    btnCancel = forms::button(this, QStringLiteral("取消(&C)"), "btnCancel");
    btnCancel->setAutoDefault(false);
    for (QPushButton* b : {btnOK, btnCancel})
        b->setFixedSize(86, 28);
    root->addLayout(forms::trailingButtons({btnOK, btnCancel}));

    connect(btnOK, &QPushButton::clicked, this, &TFrmCancelGoodsSet::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
    mmoRemark->setFocus();
}

void TFrmCancelGoodsSet::btnOKClick()
{
    // A blank reason keeps the dialog open, shows the notice and puts the caret back in the
    // editor; nothing is returned until this check passes.
    if (!cancelgoods::reasonToSend(mmoRemark->toPlainText())) {
        services().messageDlg(cancelgoods::kNoReason, ui::Icon::Information, ui::Ok, this);
        mmoRemark->setFocus();
        return;
    }
    done(kConfirmed);
}

// The reason is recomputed from the editor with the same rule that let the dialog close, so a
// confirmed dialog always yields a value here.
TFrmCancelGoodsSet::Result TFrmCancelGoodsSet::output() const
{
    return cancelgoods::reasonToSend(mmoRemark->toPlainText());
}
