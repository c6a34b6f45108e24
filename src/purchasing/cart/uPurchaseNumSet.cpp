#include "purchasing/cart/uPurchaseNumSet.h"

#include "forms/FormWidgets.h"
#include "purchasing/cart/CartLogic.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

TFrmPurchaseNumSet::TFrmPurchaseNumSet(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmPurchaseNumSet"), QStringLiteral("采购配件确认"), TitleBar::TitleOnly, {440, 330});

    auto* root = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    root->addWidget(pages);

    auto* first = new QWidget;
    auto* col = new QVBoxLayout(first);
    auto* form = new QFormLayout;
    edtPartName = new QLineEdit(first);
    edtPartName->setObjectName(QStringLiteral("edtPartName"));
    edtPrice = new QLineEdit(first);
    edtPrice->setObjectName(QStringLiteral("edtPrice"));
    cxspndtNum = new QSpinBox(first);
    cxspndtNum->setObjectName(QStringLiteral("cxspndtNum"));
    cxspndtNum->setRange(1, 99999);
    // A quantity typed outside the range ("0") becomes the nearest one it allows, never the one shown before.
    cxspndtNum->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    edtMoney = new QLineEdit(first);
    edtMoney->setObjectName(QStringLiteral("edtMoney"));
    for (QLineEdit* e : {edtPartName, edtPrice, edtMoney})
        e->setReadOnly(true);
    mmoRemark = new QPlainTextEdit(first);
    mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
    mmoRemark->setPlaceholderText(QStringLiteral("此处可以录入一些您对此配件的一些采购要求或者说明。"));
    mmoRemark->setFixedHeight(80);
    form->addRow(QStringLiteral("配件名称："), edtPartName);
    form->addRow(QStringLiteral("配件单价："), edtPrice);
    form->addRow(QStringLiteral("采购数量："), cxspndtNum);
    form->addRow(QStringLiteral("金额小计："), edtMoney);
    form->addRow(QStringLiteral("采购说明："), mmoRemark);
    col->addLayout(form);
    lblShowMsg = new QLabel(QStringLiteral("您选择的配件已经加入购物车，是否确定修改采购信息？"), first);
    lblShowMsg->setObjectName(QStringLiteral("lblShowMsg"));
    lblShowMsg->setStyleSheet(QStringLiteral("color: rgb(220,40,40);"));
    lblShowMsg->setWordWrap(true);
    lblShowMsg->hide();
    col->addWidget(lblShowMsg);
    const forms::DialogButtons buttons = forms::okCancelRow(first);
    std::tie(btnOK, btnCancel) = std::tie(buttons.ok, buttons.cancel);
    col->addLayout(buttons.row);
    pages->addWidget(first);

    auto* second = new QWidget;
    auto* col2 = new QVBoxLayout(second);
    lbl1 = new QLabel(QStringLiteral("您已经成功修改采购配件信息！"), second);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setAlignment(Qt::AlignCenter);
    lbl1->setWordWrap(true);
    QFont f = formFont(16);
    f.setBold(true);
    lbl1->setFont(f);
    col2->addStretch(1);
    col2->addWidget(lbl1);
    col2->addStretch(1);
    btnContinue = forms::button(second, QStringLiteral("<< 返回继续采购"), "btnContinue");
    btnOpenCart = forms::button(second, QStringLiteral("打开购物车 >>"), "btnOpenCart");
    col2->addLayout(forms::trailingButtons({btnContinue, btnOpenCart}));
    pages->addWidget(second);

    // The amount follows the text as it is typed, also a "0" the box will only bring into range when it is left
    // (the box itself tells of a text only once it is a value in range).
    connect(cxspndtNum, &QSpinBox::valueChanged, this, &TFrmPurchaseNumSet::quantityChanged);
    if (auto* typed = cxspndtNum->findChild<QLineEdit*>())
        connect(typed, &QLineEdit::textChanged, this, &TFrmPurchaseNumSet::quantityChanged);
    connect(btnOK, &QPushButton::clicked, this, &TFrmPurchaseNumSet::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(btnContinue, &QPushButton::clicked, this, [this] {
        IsOpenShopCart = false;
        done(kAccepted);
    });
    connect(btnOpenCart, &QPushButton::clicked, this, [this] {
        IsOpenShopCart = true;
        done(kAccepted);
    });
    bindEnterAsTab(cxspndtNum);
    FormCreate();
}

void TFrmPurchaseNumSet::setInput(const forms::PurchaseNumSetInput& in)
{
    pNum = in.pNum;
    pRemark = in.pRemark;
    pPrice = in.pPrice;
    IsSC = in.IsSC;
    setWindowTitle(in.caption.isEmpty() ? QStringLiteral("采购配件确认") : in.caption);
    edtPartName->setText(in.partName);
    edtPrice->setText(in.priceText);
    edtMoney->setText(in.moneyText);
    if (!in.confirmText.isEmpty())
        lbl1->setText(in.confirmText);
    lblShowMsg->setVisible(!in.warningText.isEmpty());
    if (!in.warningText.isEmpty())
        lblShowMsg->setText(in.warningText);
    if (!in.okText.isEmpty())
        btnOK->setText(in.okText);
}

forms::PurchaseNumSetResult TFrmPurchaseNumSet::result() const
{
    forms::PurchaseNumSetResult r;
    r.quantity = cxspndtNum->text();
    r.remarkLines = mmoRemark->toPlainText().trimmed().split(QLatin1Char('\n'));
    r.IsOpenShopCart = IsOpenShopCart;
    return r;
}

void TFrmPurchaseNumSet::reject()
{
    // Through the page's own way out, so that Escape ends with what that button sets and with its result.
    (pages->currentIndex() == 0 ? btnCancel : btnContinue)->click();
}

void TFrmPurchaseNumSet::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    if (!pNum.isEmpty())
        cxspndtNum->setValue(pNum.toInt());
    quantityChanged();
    if (pNum == QLatin1String("1"))
        edtMoney->setText(edtPrice->text());
    mmoRemark->setPlainText(pRemark);
    cxspndtNum->setFocus();
    cxspndtNum->selectAll();
}

void TFrmPurchaseNumSet::quantityChanged()
{
    const QString typed = cxspndtNum->cleanText().trimmed();
    if (typed.isEmpty())
        return;
    bool ok = false;
    const int quantity = typed.toInt(&ok);
    edtMoney->setText(cart::moneyText(pPrice * (ok ? quantity : cxspndtNum->value())));
}

void TFrmPurchaseNumSet::settleQuantity()
{
    // The text may still hold an unfinished entry that the spin box has not taken as its value (a "0" below the
    // minimum, an emptied field): the quantity read is the one the field shows once it is brought into range.
    const QString typed = cxspndtNum->cleanText().trimmed();
    bool ok = false;
    const int n = typed.toInt(&ok);
    const int settled = ok ? std::clamp(n, cxspndtNum->minimum(), cxspndtNum->maximum()) : cxspndtNum->value();
    cxspndtNum->setValue(settled);  // rewrites the text also when the value itself stays
    quantityChanged();
}

void TFrmPurchaseNumSet::btnOKClick()
{
    settleQuantity();
    if (IsSC) {
        done(kAccepted);
        return;
    }
    pages->setCurrentIndex(1);
}
