/*
 * Shows one delivery note's header, read-only, from fields the caller hands in rather than from a
 * load. setNote formats each value, stores the fields as a one-row table of strings in
 * kbmtblOrderShow and gives the header a lookup into that table. The header's depot rule is
 * applied again after each setNote, on every show and whenever the window becomes active. The rule
 * reads the sender and receiver depot fields from the same table, and gets empty strings while the
 * table is not active.
 */
#include "purchasing/delivery/uDlvDetail.h"

#include "forms/FormWidgets.h"
#include "platform/core/MemTable.h"
#include "platform/core/Money.h"
#include "platform/core/RpcTable.h"
#include "purchasing/delivery/DeliveryHeader.h"
#include "remote/uTools.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The text of a field as the header shows it: money without trailing zeros, times "yyyy-MM-dd HH:mm:ss".
QString shownText(const QVariant& v)
{
    // Money and date-time values are formatted here so the table holds only display strings; every
    // other type goes through QVariant::toString.
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toString();
    if (v.metaType() == QMetaType::fromType<QDateTime>()) {
        const QDateTime t = v.toDateTime();
        // An invalid time yields an empty string, so an unset time shows blank rather than a
        // default date.
        return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
    }
    return v.toString();
}

}  // namespace

TFrmDlvDetail::TFrmDlvDetail(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmDlvDetail"), QStringLiteral("发货单详情"));

    kbmtblOrderShow = new MemTable(this);
    SetupMemTable(*kbmtblOrderShow);

    header = new delivery::DeliveryHeader(this);
    btnClose = forms::button(this, QStringLiteral("关闭"), "btnClose");
    btnClose->setMinimumWidth(88);
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 12);
    root->setSpacing(10);
    root->addWidget(header);
    root->addLayout(forms::trailingButtons({btnClose}));

    FormCreate();
}

TFrmDlvDetail::~TFrmDlvDetail() = default;

void TFrmDlvDetail::setNote(const QMap<QString, QVariant>& fields)
{
    rpc::Table row;
    QList<rpc::Value> values;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // Every column is a string of size 0 because the value was already formatted; QMap
        // iterates in key order, so the columns come out sorted by field name.
        row.fields.append({it.key(), FieldType::String, 0});
        values.append(rpc::Value(shownText(it.value())));
    }
    row.rows.append(values);
    rpc::tableToMemTable(row, *kbmtblOrderShow);
    // The lookup answers an empty string for any field the note did not carry, so the header may
    // ask for fields that are absent.
    header->showNote([this](const QString& field) {
        return kbmtblOrderShow->hasField(field) ? kbmtblOrderShow->fieldByName(field).asString() : QString();
    });
    applyDepotRule();
}

void TFrmDlvDetail::applyDepotRule()
{
    auto field = [this](const QString& name) {
        return kbmtblOrderShow->active() && kbmtblOrderShow->hasField(name) ? kbmtblOrderShow->fieldByName(name).asString()
                                                                            : QString();
    };
    header->applyDepotRule(field(QStringLiteral("FrDpNtID")), field(QStringLiteral("RcvDpNtID")));
}

void TFrmDlvDetail::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    applyDepotRule();
}

void TFrmDlvDetail::changeEvent(QEvent* event)
{
    TFrmBase::changeEvent(event);
    // Only an activation change that leaves this window active re-applies the rule; losing focus
    // does nothing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        applyDepotRule();
}
