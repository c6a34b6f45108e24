/*
 * Builds a delivery note's read-only header from three fixed tables of caption and field pairs,
 * one group box of labelled edits per table. The names "lbl" and "edt" plus the field link the
 * tables to edit() and caption(); fields() flattens the tables in group order, and showNote fills
 * each edit through that list. applyDepotRule uses the two depot address edits without a null
 * check, so FrDpNtAd and RcvDpNtAd must stay in the tables.
 */
#include "purchasing/delivery/DeliveryHeader.h"

#include "forms/FormWidgets.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace delivery {

namespace {

struct Row {
    const char16_t* caption;
    const char16_t* field;
};

const Row kSender[] = {{u"货运单号：", u"FrDocNum"}, {u"发货网点：", u"FrDpNtNm"}, {u"发货网点地址：", u"FrDpNtAd"},
                       {u"发货方式：", u"TrStyle"},  {u"发货日期：", u"DlvDate"},  {u"发货件数：", u"DlvNum"},
                       {u"钉箱件数：", u"NlBxNum"},  {u"摘要备注：", u"Remark"}};
const Row kAmounts[] = {{u"货运部实际代收：", u"TtlCltn"}, {u"运费：", u"Freight"},         {u"订箱费：", u"NlBxFee"},
                        {u"运费付费方式：", u"FreightPt"}, {u"订箱付费方式：", u"NlBxPt"},  {u"保价：", u"Insured"},
                        {u"其它代收金额：", u"OtherPay"},  {u"此单代收货款：", u"CltnPay"}, {u"合计代收金额：", u"WholePay"}};
const Row kReceiver[] = {{u"实际收货方名称：", u"FtRcvName"}, {u"实际收货方电话：", u"FtRcvPhn"},
                         {u"收货网点：", u"RcvDpNtNm"},       {u"收货网点地址：", u"RcvDpNtAd"},
                         {u"收货地址：", u"DlvAddr"},         {u"到站：", u"FDArvTo"},
                         {u"签收人：", u"RcvManName"},        {u"签收时间：", u"RcvDate"}};

template <size_t N>
QGroupBox* group(QWidget* parent, const QString& title, const Row (&rows)[N])
{
    auto* box = new QGroupBox(title, parent);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(10, 8, 10, 8);
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(5);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // For example "FrDocNum" gives the label lblFrDocNum and the edit edtFrDocNum, the names
    // edit() and caption() search for.
    for (const Row& r : rows) {
        const QString field = QString::fromUtf16(r.field);
        auto* caption = new QLabel(QString::fromUtf16(r.caption), box);
        caption->setObjectName(QStringLiteral("lbl") + field);
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QStringLiteral("edt") + field);
        edit->setReadOnly(true);
        edit->setMinimumWidth(150);
        // A hidden address edit keeps its place: the rows of the group do not move.
        QSizePolicy keep = edit->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        edit->setSizePolicy(keep);
        caption->setBuddy(edit);
        form->addRow(caption, edit);
    }
    return box;
}

}  // namespace

DeliveryHeader::DeliveryHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DeliveryHeader"));
    senderGroup = group(this, QStringLiteral("  发货方信息"), kSender);
    senderGroup->setObjectName(QStringLiteral("grpSender"));
    amountGroup = group(this, QStringLiteral("  金额信息"), kAmounts);
    amountGroup->setObjectName(QStringLiteral("grpAmount"));
    receiverGroup = group(this, QStringLiteral("  收货方信息"), kReceiver);
    receiverGroup->setObjectName(QStringLiteral("grpReceiver"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Equal stretch shares the width among the three groups; the top alignment keeps a group with
    // fewer rows at its own height.
    for (QGroupBox* g : {senderGroup, amountGroup, receiverGroup})
        row->addWidget(g, 1, Qt::AlignTop);
}

const QStringList& DeliveryHeader::fields()
{
    // Built once on first use, the list holds 8 sender, 9 amount and 8 receiver fields, 25 in all.
    static const QStringList all = [] {
        QStringList f;
        for (const Row& r : kSender)
            f << QString::fromUtf16(r.field);
        for (const Row& r : kAmounts)
            f << QString::fromUtf16(r.field);
        for (const Row& r : kReceiver)
            f << QString::fromUtf16(r.field);
        return f;
    }();
    return all;
}

QLineEdit* DeliveryHeader::edit(const QString& field) const
{
    // findChild searches all descendants, so edits inside the group boxes are found; a name not in
    // the tables gives null.
    return findChild<QLineEdit*>(QStringLiteral("edt") + field);
}

QLabel* DeliveryHeader::caption(const QString& field) const
{
    return findChild<QLabel*>(QStringLiteral("lbl") + field);
}

// Fields without an edit are skipped; the cursor goes back to 0 so a long text shows its start,
// and the tool tip carries the whole text.
void DeliveryHeader::showNote(const std::function<QString(const QString& field)>& field)
{
    for (const QString& f : fields())
        if (QLineEdit* e = edit(f)) {
            e->setText(field(f));
            e->setCursorPosition(0);
            e->setToolTip(e->text());
        }
}

// Visibility is set both ways, so a header showing another note brings an address edit back when
// its depot is no longer the one without an address.
void DeliveryHeader::applyDepotRule(const QString& frDpNtId, const QString& rcvDpNtId)
{
    // Hidden with setVisible on the edit alone: the form row and its caption stay in place.
    edit(QStringLiteral("FrDpNtAd"))->setVisible(frDpNtId != kDepotNoAddress);
    edit(QStringLiteral("RcvDpNtAd"))->setVisible(rcvDpNtId != kDepotNoAddress);
}

}  // namespace delivery
