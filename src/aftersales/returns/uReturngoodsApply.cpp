/*
 * Defines the list of return applications on ReturnListBase, using the apply business call and the
 * application states. setUpCards adds two status labels and two note labels to the shared card,
 * and fillLabel fills them per record by each label's key. The status labels show the part status
 * text for the stored code, and the notes get their line breaks restored.
 */
#include "aftersales/returns/uReturngoodsApply.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/core/MemTable.h"

using namespace kq;
using bandcontrols::Cell;
using bandcontrols::Ink;

namespace {

returns::ReturnListBase::Setup setup()
{
    return {QStringLiteral("frmReturngoodsApply"), QStringLiteral("退货申请"), returns::kApplyBusiness,
            returns::applicationStates(), QStringLiteral("申请时间："), u"DatarowID", false,
            QStringLiteral("申请时间：")};
}

}  // namespace

TfrmReturngoodsApply::TfrmReturngoodsApply(AppContext& context, QWidget* parent)
    : ReturnListBase(context, setup(), parent)
{
    setUpCards();
}

void TfrmReturngoodsApply::setUpCards()
{
    const int line = cardstyle::textHeight;
    // At 150 high the card holds single notes 54 high starting at y 88, so they end at 142.
    buildCard(150, QStringLiteral("申请人："),
              {{6, 170, "KQ配件名称"}, {176, 64, "申请数量"}, {240, 90, "单价"}, {330, 90, "金额"},
               {420, 80, "申请时状态"}, {500, 80, "当前状态"}, {580, 190, "申请退货原因"}, {770, 185, "审批说明"}},
              {.name = 170, .quantity = 64, .price = 90, .amount = 90, .qualityBadge = 252, .pictureBadge = 290},
              {
                  // The part's states then and now, and the two notes.
                  Cell::label(QRect(420, 88, 80, line), QStringLiteral("AplPchStats"))
                      .aligned(Qt::AlignCenter)
                      .in(Ink::Link),
                  Cell::label(QRect(500, 88, 80, line), QStringLiteral("NowPchStats"))
                      .aligned(Qt::AlignCenter)
                      .in(Ink::Link),
                  Cell::label(QRect(584, 88, 182, 54), QStringLiteral("ProblemDes")).wrapped(),
                  Cell::label(QRect(774, 88, 180, 54), QStringLiteral("AprRemark")).wrapped(),
              });
}

void TfrmReturngoodsApply::fillLabel(TkqDBLable* l, TkqBand* b)
{
    Q_UNUSED(b);
    const QString& key = l->tags.ConstUserData1;
    // Any other key leaves the label untouched.
    if (key == u"AplPchStats" || key == u"NowPchStats") {
        l->setText(returns::partStatusText(kbmtblOrder->fieldByName(key).asString()));
    } else if (key == u"ProblemDes" || key == u"AprRemark") {
        showNote(l, ParamText::restoreLineBreaks(kbmtblOrder->fieldByName(key).asString()));
    }
}
