#include "aftersales/returns/uReturngoodsApply.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/core/MemTable.h"

using namespace kq;

namespace {

const QColor kStatus(0, 0, 255);

returns::ReturnListBase::Setup setup()
{
    return {QStringLiteral("frmReturngoodsApply"), QStringLiteral("退货申请"), returns::kApplyBusiness,
            returns::applicationStates(), QStringLiteral("申请时间："), QStringLiteral("DatarowID"), false,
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
    TkqBandTemplate& t = grid->gFirstBand();
    setUpCardBand(t, 150);

    cardHeadLines(t, QStringLiteral("申请人："));

    // The part's columns.
    headerCells(t, {{6, 170, "KQ配件名称"},      {176, 64, "申请数量"}, {240, 90, "单价"},
                    {330, 90, "金额"},          {420, 80, "申请时状态"}, {500, 80, "当前状态"},
                    {580, 190, "申请退货原因"}, {770, 185, "审批说明"}});
    cardPartColumns(t, {.name = 170, .quantity = 64, .price = 90, .amount = 90, .qualityBadge = 252,
                        .pictureBadge = 290});
    for (const char* key : {"AplPchStats", "NowPchStats"}) {
        LabelSpec& s = cardLabel(t, QRect(key[0] == 'A' ? 420 : 500, 88, 80, 20), QString::fromLatin1(key));
        s.Alignment = Qt::AlignCenter;
        s.FontColor = kStatus;
    }
    for (const auto& [left, width, key] : {std::tuple{584, 182, "ProblemDes"}, std::tuple{774, 180, "AprRemark"}}) {
        LabelSpec& s = cardLabel(t, QRect(left, 88, width, 54), QString::fromLatin1(key));
        s.WordWrap = true;
        s.Alignment = Qt::AlignLeft | Qt::AlignTop;
    }
}

void TfrmReturngoodsApply::fillLabel(TkqDBLable* l, TkqBand* b)
{
    Q_UNUSED(b);
    const QString& key = l->tags.ConstUserData1;
    if (key == u"AplPchStats" || key == u"NowPchStats") {
        l->setText(returns::partStatusText(kbmtblOrder->fieldByName(key).asString()));
    } else if (key == u"ProblemDes" || key == u"AprRemark") {
        showNote(l, ParamText::restoreLineBreaks(kbmtblOrder->fieldByName(key).asString()));
    }
}
