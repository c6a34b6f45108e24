/*
 * Builds the "车型询价单 限定条件设定" dialog as a form of two combo boxes, a quotation-time row and two
 * multi-line fields above a right-aligned OK/Cancel row. Nothing reads the controls back: OK
 * accepts and Cancel rejects, so whatever the user enters is dropped when the dialog closes.
 */
#include "enquiry/uAccessoriesEnquiryLimitSetUP.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

TFrmAccessoriesEnquiryLimitSetUP::TFrmAccessoriesEnquiryLimitSetUP(AppContext& context, QWidget* parent)
    : TFrmBase(context, parent)
{
    // The dialog's object name, caption, standard title bar and a starting size of 682 × 458.
    openAsDialog(QStringLiteral("FrmAccessoriesEnquiryLimitSetUP"), QStringLiteral("车型询价单 限定条件设定"),
                 TitleBar::Standard, {682, 458});

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(28, 22, 28, 16);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(12);

    cbbSettlement = new QComboBox(this);
    cbbSettlement->addItems({QStringLiteral("现金"), QStringLiteral("银行"), QStringLiteral("代收")});
    form->addRow(QStringLiteral("结算方式："), cbbSettlement);

    cbbLogistics = new QComboBox(this);
    cbbLogistics->addItems({QStringLiteral("快递"), QStringLiteral("EMS"), QStringLiteral("大巴"), QStringLiteral("铁路")});
    form->addRow(QStringLiteral("物流方式："), cbbLogistics);

    auto* timeRow = new QHBoxLayout;
    rbLimited = new QRadioButton(QStringLiteral("需要限定时间"), this);
    speTime = new QSpinBox(this);
    // A limited quotation time runs from 1 to 9999 of the unit chosen in cbbUnit, and starts at 1.
    speTime->setRange(1, 9999);
    speTime->setValue(1);
    cbbUnit = new QComboBox(this);
    cbbUnit->addItems({QStringLiteral("分钟"), QStringLiteral("小时"), QStringLiteral("天")});
    rbUnlimited = new QRadioButton(QStringLiteral("不限定时间"), this);
    // Both radio buttons have the same parent, so Qt's auto-exclusive rule unchecks rbLimited
    // whenever this one is checked. "不限定时间" is the starting choice.
    rbUnlimited->setChecked(true);
    timeRow->addWidget(rbLimited);
    timeRow->addWidget(speTime);
    timeRow->addWidget(cbbUnit);
    timeRow->addSpacing(24);
    timeRow->addWidget(rbUnlimited);
    timeRow->addStretch(1);
    form->addRow(QStringLiteral("报价时间："), timeRow);

    mmoArrival = new QPlainTextEdit(this);
    form->addRow(QStringLiteral("到货时间："), mmoArrival);
    mmoSpecial = new QPlainTextEdit(this);
    form->addRow(QStringLiteral("特殊要求："), mmoSpecial);
    // Stretch 1 gives the form all the spare height, which leaves the button row at the bottom.
    root->addLayout(form, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    // Nothing is kept: the conditions are not part of any enquiry.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // FormCreate runs last, once every widget and connection exists.
    FormCreate();
}
