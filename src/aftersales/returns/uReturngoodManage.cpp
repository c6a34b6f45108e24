/*
 * Defines the list of received returns on ReturnListBase. The setup names the returns business
 * call, the record states and the time captions, and setUpCards lays out the card whose labels
 * fillLabel fills for each record. Each label is keyed by its ConstUserData1 tag. The settled
 * price, amount, explanation, approval remark and result stay blank unless the pager's DocKind
 * line reads "2".
 */
#include "aftersales/returns/uReturngoodManage.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/core/MemTable.h"

using namespace kq;
using bandcontrols::Cell;

namespace {

returns::ReturnListBase::Setup setup()
{
    return {QStringLiteral("frmReturngoodManage"), QStringLiteral("退货管理"), returns::kReturnsBusiness,
            returns::recordStates(), QStringLiteral("平台接收时间："), u"ARtPartID", true,
            QStringLiteral("接收时间：")};
}

}  // namespace

TfrmReturngoodManage::TfrmReturngoodManage(AppContext& context, QWidget* parent)
    : ReturnListBase(context, setup(), parent)
{
    setUpCards();
}

void TfrmReturngoodManage::setUpCards()
{
    const int line = cardstyle::textHeight;
    // At 170 high the card holds two stacked wrapped notes of 38 each, starting at y 88: 88+38 =
    // 126, and 126+38 = 164.
    buildCard(170, QStringLiteral("接收人："),
              {{6, 150, "KQ配件名称"}, {156, 60, "退货数量"}, {216, 84, "销售价格"}, {300, 80, "销售金额"},
               {380, 170, "退货原因/验货说明"}, {550, 84, "退货价格"}, {634, 80, "退货金额"},
               {714, 241, "退货结果说明/审批说明"}},
              {.name = 150, .quantity = 60, .price = 84, .amount = 80, .qualityBadge = 226, .pictureBadge = 262},
              {
                  // Upper and lower values of the two text columns, two whole lines each; the result spans the
                  // return price and amount.
                  Cell::label(QRect(384, 88, 162, 38), QStringLiteral("ProblemDes")).wrapped(),
                  Cell::label(QRect(384, 126, 162, 38), QStringLiteral("RecBak")).wrapped().coloured(cardstyle::noteGrey),
                  Cell::label(QRect(718, 88, 236, 38), QStringLiteral("RtnProblemDes")).wrapped(),
                  Cell::label(QRect(718, 126, 236, 38), QStringLiteral("AprRemark")).wrapped(),
                  Cell::label(QRect(550, 88, 84, line), QStringLiteral("RtnPrice")).aligned(Qt::AlignCenter),
                  Cell::label(QRect(634, 88, 80, line), QStringLiteral("RtnAmount")).aligned(Qt::AlignCenter),
                  Cell::label(QRect(550, 120, 164, 22), QStringLiteral("RtnResult"))
                      .aligned(Qt::AlignCenter)
                      .coloured(cardstyle::resultRed)
                      .bold(),
              });
}

void TfrmReturngoodManage::fillLabel(TkqDBLable* l, TkqBand* b)
{
    Q_UNUSED(b);
    const QString& key = l->tags.ConstUserData1;
    // An unfinished return has no settled price, amount, explanation, approval remark or result yet, whatever the
    // record carries.
    const bool finished = pager->listLines().value(u"DocKind") == u"2";
    auto note = [this, l](const QString& name) {
        // Stored notes get their line breaks restored for display, the counterpart of the
        // flattening done when an application is sent.
        showNote(l, ParamText::restoreLineBreaks(kbmtblOrder->fieldByName(name).asString()));
    };
    if (key == u"ProblemDes" || key == u"RecBak") {
        note(key);
    } else if (key == u"RtnPrice" || key == u"RtnAmount") {
        l->setText(finished ? moneyText(key) : QString());
    } else if (key == u"RtnProblemDes" || key == u"AprRemark") {
        if (finished)
            note(key);
        else
            l->setText(QString());
    } else if (key == u"RtnResult") {
        // Labels with any other key are left as they are.
        l->setText(finished ? returns::returnResultText(field(u"RtnResult")) : QString());
    }
}
