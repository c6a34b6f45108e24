// The deal-rate pie of the chart module: two slices are parted by a white border, but a pie of one slice (a deal
// rate of 0 % or 100 %) is a plain disc, with no white radius drawn across it.

#include "dashboard/DealChartLoader.h"
#include "tests/support/DialogDriver.h"

#include <QChart>
#include <QChartView>
#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct PieLook {
    const char* name;
    qint64 dealt;
    qint64 open;
    bool parted;  // a white line runs up from the centre
};

// The white pixels on a short row across the pie's vertical radius, halfway between the centre and the top.
int whiteAcrossTheUpperRadius(QChartView& view)
{
    const QImage image = view.grab().toImage();
    const QRectF plot = view.chart()->plotArea();
    const qreal radius = std::min(plot.width(), plot.height()) / 2 * 0.78;
    const int y = int(plot.center().y() - radius / 2);
    int white = 0;
    for (int x = int(plot.center().x()) - 6; x <= int(plot.center().x()) + 6; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 235 && c.green() > 235 && c.blue() > 235)
            ++white;
    }
    return white;
}

TEST(DealChartPie, OneSliceIsAPlainDiscAndTwoArePartedByWhite)
{
    const PieLook looks[] = {
        {"none-dealt", 0, 12, false},
        {"all-dealt", 12, 0, false},
        {"half-dealt", 6, 6, true},  // the border between the slices runs up from the centre
    };
    QWidget holder;
    holder.resize(320, 300);
    for (const PieLook& l : looks) {
        SCOPED_TRACE(l.name);
        dashboard::DealChartView* made = dashboard::makeDealChartView(&holder);
        ASSERT_NE(made, nullptr) << "the chart module beside the test program";
        auto* view = qobject_cast<QChartView*>(made->widget());
        ASSERT_NE(view, nullptr);
        view->resize(320, 300);
        made->showChart({u"成交率"_s, l.dealt, l.open});
        holder.show();
        view->show();
        const int white = whiteAcrossTheUpperRadius(*view);
        EXPECT_EQ(white > 0, l.parted) << white << " white pixels";
        EXPECT_TRUE(testsupport::saveScreenshot(view, u"deal_chart_pie_"_s + QString::fromLatin1(l.name)));
        delete view;
    }
}

}  // namespace
