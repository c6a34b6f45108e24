/*
 * Builds page 4 of the wizard: a remark box, a read-only contact field with a "…" picker,
 * number-only phone fields that only the chosen contact fills, the SMS box, and a
 * back/submit/cancel row. The page keeps no enquiry data. Its buttons only emit backRequested,
 * submitRequested and cancelRequested, and the picker emits contactChosen with the new mobile so
 * the overview page can follow it. An event filter lets the Right key on the contact field, or a
 * plain Enter in the remark, open the picker, so a contact can be reached without the mouse.
 */
#include "enquiry/wizard/uEnquiryGuideConditions.h"

#include "enquiry/config/PartFields.h"
#include "enquiry/wizard/OverviewRules.h"
#include "forms/Dialogs.h"
#include "forms/FormRegistry.h"
#include "forms/FormWidgets.h"
#include "forms/OpenContract.h"
#include "forms/contracts/Staff.h"
#include "remote/AppContext.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a digits-only edit. The pattern "[0-9]*" also accepts an empty text. A maxLength of 0
// leaves Qt's default limit, so the area code and extension have no set limit, while the telephone
// gets 8 digits and the mobile 11.
QLineEdit* numberEdit(const QString& name, int maxLength, int width, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setFixedWidth(width);
    e->setEnabled(false);  // filled only from the contact person
    return e;
}


}  // namespace

GuideConditionsPage::GuideConditionsPage(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("cxtbsht_6"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 16, 24, 8);
    root->setSpacing(10);

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(10);
    form->addWidget(new QLabel(QStringLiteral("询价单备注："), this), 0, 0, Qt::AlignTop | Qt::AlignRight);
    mmoRemark = new QPlainTextEdit(this);
    mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
    mmoRemark->setAttribute(Qt::WA_InputMethodEnabled, true);
    mmoRemark->setFixedHeight(120);
    // The filter catches Enter here to move on to the contact person.
    mmoRemark->installEventFilter(this);
    form->addWidget(mmoRemark, 0, 1, 1, 2);

    form->addWidget(new QLabel(QStringLiteral("联系人："), this), 1, 0, Qt::AlignRight);
    auto* linkman = new QHBoxLayout;
    btndtLinkman = forms::lineEdit(this, "btndtLinkman");
    // Read-only: the name changes only through setContact, which the picker and the overview's
    // GetStaff call.
    btndtLinkman->setReadOnly(true);
    btndtLinkman->setFixedWidth(200);
    // Lets the Right key open the picker (see eventFilter).
    btndtLinkman->installEventFilter(this);
    btnLinkman = new QToolButton(this);
    btnLinkman->setObjectName(QStringLiteral("btnLinkman"));
    btnLinkman->setText(QStringLiteral("…"));
    linkman->addWidget(btndtLinkman);
    linkman->addWidget(btnLinkman);
    linkman->addStretch(1);
    form->addLayout(linkman, 1, 1);

    form->addWidget(new QLabel(QStringLiteral("电话："), this), 2, 0, Qt::AlignRight);
    auto* phone = new QHBoxLayout;
    edtAreaCode = numberEdit(QStringLiteral("edtAreaCode"), 0, 60, this);
    edtTelephone = numberEdit(QStringLiteral("edtTelephone"), 8, 110, this);
    edtExtsNum = numberEdit(QStringLiteral("edtExtsNum"), 0, 60, this);
    phone->addWidget(edtAreaCode);
    phone->addWidget(new QLabel(QStringLiteral("-"), this));
    phone->addWidget(edtTelephone);
    phone->addWidget(new QLabel(QStringLiteral("-"), this));
    phone->addWidget(edtExtsNum);
    phone->addStretch(1);
    form->addLayout(phone, 2, 1);

    form->addWidget(new QLabel(QStringLiteral("手机："), this), 3, 0, Qt::AlignRight);
    edtMobile = numberEdit(QStringLiteral("edtMobile"), 11, 150, this);
    form->addWidget(edtMobile, 3, 1, Qt::AlignLeft);
    // The same choice as the overview's.
    chkSendMsg1 = new QCheckBox(guideoverview::text::sendMsg, this);
    chkSendMsg1->setObjectName(QStringLiteral("chkSendMsg1"));
    // Checked as in reset(); the overview decides whether the box is visible at all.
    chkSendMsg1->setChecked(true);
    form->addWidget(chkSendMsg1, 4, 1);
    // Column 2 takes the spare width, so the fixed-width fields stay packed at the left.
    form->setColumnStretch(2, 1);
    root->addLayout(form);

    grpBillType = new QGroupBox(QStringLiteral("开票类型要求"), this);
    grpBillType->setObjectName(QStringLiteral("grpBillType"));
    grpBillType->setMinimumHeight(60);
    root->addWidget(grpBillType);
    root->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnPrior = partconfig::rowButton(bottom, QStringLiteral("上一步"), QStringLiteral("btnPrior4"), this);
    btnSubmit = partconfig::rowButton(bottom, QStringLiteral("下一步（提交发送询价）"), QStringLiteral("btnSubmit"), this);
    btnCancel = partconfig::rowButton(bottom, QStringLiteral("取消"), QStringLiteral("btnCancel4"), this);
    root->addLayout(bottom);

    // The picker's bool result is not needed here; the lambda drops it.
    connect(btnLinkman, &QToolButton::clicked, this, [this] { btndtLinkmanRightButtonClick(); });
    connect(chkSendMsg1, &QCheckBox::clicked, this, &GuideConditionsPage::sendMsgClicked);
    connect(btnPrior, &QPushButton::clicked, this, &GuideConditionsPage::backRequested);
    connect(btnSubmit, &QPushButton::clicked, this, &GuideConditionsPage::submitRequested);
    connect(btnCancel, &QPushButton::clicked, this, &GuideConditionsPage::cancelRequested);
}

// Sets all five fields at once, empty strings included, so a contact without a landline clears the
// previous contact's number. It emits nothing, so GetStaff can fill the page without raising
// contactChosen.
void GuideConditionsPage::setContact(const QString& name, const QString& areaCode, const QString& telephone,
                                     const QString& extsNum, const QString& mobile)
{
    btndtLinkman->setText(name);
    edtAreaCode->setText(areaCode);
    edtTelephone->setText(telephone);
    edtExtsNum->setText(extsNum);
    edtMobile->setText(mobile);
}

bool GuideConditionsPage::btndtLinkmanRightButtonClick()
{
    const auto chosen = forms::openContract<contracts::StaffPicker>(this, m_context);
    // A cancelled picker leaves the fields as they were.
    if (!chosen)
        return false;
    setContact(chosen->FselName, chosen->AreaCode, chosen->Telephone, chosen->ExtsNum, chosen->Mobile1);
    // Emitted after the fields are filled, and also when the chosen person has no mobile (an empty
    // string).
    emit contactChosen(chosen->Mobile1);
    return true;
}

bool GuideConditionsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == btndtLinkman && key->key() == Qt::Key_Right) {
            btndtLinkmanRightButtonClick();
            return true;
        }
        // Shift+Enter falls through, so the remark can still take a line break. Focus moves to the
        // contact field first, so it is where the user lands after the picker closes.
        if (watched == mmoRemark && enter && !(key->modifiers() & Qt::ShiftModifier)) {
            btndtLinkman->setFocus();
            btndtLinkmanRightButtonClick();
            return true;
        }
    }
    // Every other event, and every event on other widgets, goes to the default handling.
    return QWidget::eventFilter(watched, event);
}

// Leaves the contact and phone fields alone; they keep their last values until setContact or the
// picker replaces them.
void GuideConditionsPage::reset()
{
    mmoRemark->clear();
    chkSendMsg1->setChecked(true);
}
