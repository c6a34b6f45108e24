// The chart module: the dashboard's deal-rate pie chart on Qt Charts, loaded by the dashboard on first use so that
// the program itself links no Qt Charts (see DealChartView.h). It links Qt only and takes nothing but headers of
// ours.

#include "dealchart/DealChartView.h"
#include "platform/widgets/Colors.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QPieSeries>
#include <QPen>
#include <QPieSlice>

#include <cstdint>
#include <utility>

namespace {

// The slices' and the title's colours ($00BBGGRR, as everywhere in the program).
constexpr std::uint32_t kDealtColour = 0x6ED8A9;
constexpr std::uint32_t kOpenColour = 0xD3D3D3;
constexpr std::uint32_t kTitleColour = 0x808080;

// The chart of the pie, styled; it owns the series.
QChart* pieChart(QPieSeries* pie)
{
    pie->setPieSize(0.78);
    auto* chart = new QChart;
    chart->addSeries(pie);
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setTitleBrush(ui::bgrColor(kTitleColour));
    QFont titleFont = chart->titleFont();
    titleFont.setPointSize(11);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setLabelColor(QColor(0x55, 0x60, 0x6B));
    return chart;
}

class PieChartView final : public QChartView, public dashboard::DealChartView {
public:
    explicit PieChartView(QWidget* parent)
        : PieChartView(new QPieSeries, parent)
    {
    }

    QWidget* widget() override { return this; }

    void showChart(const dashboard::DealChart& shown) override
    {
        m_pie->clear();
        QPieSlice* dealt = m_pie->append(QStringLiteral("成交数"), qreal(shown.dealt));
        QPieSlice* open = m_pie->append(QStringLiteral("未成交数"), qreal(shown.open));
        // The white border parts two slices; a pie of one slice (0 % or 100 %) has nothing to part, and its border
        // would draw a radius across the full disc.
        const bool parted = shown.dealt > 0 && shown.open > 0;
        for (auto [slice, colour] : {std::pair{dealt, kDealtColour}, std::pair{open, kOpenColour}}) {
            slice->setBrush(ui::bgrColor(colour));
            slice->setPen(parted ? QPen(Qt::white, 2) : QPen(Qt::NoPen));
        }
        chart()->setTitle(shown.title);
    }

private:
    // The view owns the chart it is made with. A chart given later through setChart() would leave the view's own
    // default chart to the caller, and that one would never be deleted.
    PieChartView(QPieSeries* pie, QWidget* parent)
        : QChartView(pieChart(pie), parent), m_pie(pie)
    {
        setObjectName(QStringLiteral("Chart1"));
        setRenderHint(QPainter::Antialiasing);
        setMinimumHeight(200);
        // A picture to look at: nothing in it takes keys, so it is no place for the focus.
        setFocusPolicy(Qt::NoFocus);
        setStyleSheet(QStringLiteral("background: transparent;"));
    }

    QPieSeries* m_pie = nullptr;
};

}  // namespace

extern "C" Q_DECL_EXPORT dashboard::DealChartView* orvane_make_deal_chart_view(QWidget* parent)
{
    return new PieChartView(parent);
}
