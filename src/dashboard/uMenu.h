#pragma once
// TFrmMenu ("主界面"): the dashboard. A borderless MDI child without a ribbon of its own that greets the user and
// shows the company's figures (GetDataForMainUI 0), the deal-rate pie chart of quoted against purchased parts, and
// tiles into the business forms: refresh, new enquiry, goods in transit, the exclusive customer service and the
// platform's car-model library.
//
// The login does not wait for the figures: their first load leaves when the login is accepted, and the first
// dashboard of a session shows its frame at once, its refresh picture spinning until they came (it loads them itself
// after it is shown when no load was started); a later one shows them as the session holds them.

#include "dashboard/DashboardFigures.h"
#include "frame/uBase.h"

#include <QFrame>
#include <QImage>

class QGridLayout;
class QLabel;
class QTimer;
class QVBoxLayout;

namespace forms {
class EntryHost;
}

// A tile or picture the user clicks (hand cursor); `clicked` comes on release over it with the left button.
class TDashboardTile : public QFrame {
    Q_OBJECT
public:
    explicit TDashboardTile(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TFrmMenu : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmMenu(AppContext& context, QWidget* parent = nullptr);
    ~TFrmMenu() override;

    // Fills every figure and the chart from the session's kbmtblValues.
    void ShowDashboardValues();
    // The same from a row the caller names (what ShowDashboardValues reads).
    void showFigures(const dashboard::FigureRow& row);
    // What the chart shows now.
    const dashboard::DealChart& shownChart() const { return m_chart; }
    // While the figures are being loaded (the refresh picture spins).
    bool isLoading() const { return m_loading; }
    // The angle the refresh picture is turned to now, in degrees (0 while nothing loads).
    int refreshAngle() const { return m_refreshAngle; }

    // ---- Controls ----------------------------------------------------------------------------------------------
    QLabel* lblTitle1 = nullptr;  // the company's short name
    QLabel* lblTitle2 = nullptr;  // "欢迎[…]用户登录"
    QLabel* lbl1 = nullptr;       // date and time at creation
    TDashboardTile* imgRefresh = nullptr;
    QLabel* imgRefreshIcon = nullptr;  // the picture inside it, turned while the figures load

    QLabel* lbTotalMoney = nullptr;
    QLabel* lbBalance = nullptr;
    QLabel* lbInputCar = nullptr;
    QLabel* lbInCar = nullptr;
    QLabel* lbTotalPri = nullptr;
    QLabel* lbTotalPart = nullptr;
    QLabel* lbl23 = nullptr;  // units: "辆" after lbInputCar, "辆" after lbInCar, "项" after the two others
    QLabel* lbl24 = nullptr;
    QLabel* lbl25 = nullptr;
    QLabel* lbl26 = nullptr;
    QLabel* lbCar1 = nullptr;
    QLabel* lbCar2 = nullptr;
    QLabel* lbCar3 = nullptr;
    QLabel* lbCar11 = nullptr;  // " 个 国家车型数据", " 家 汽车品牌数据", " 款 车型数据"
    QLabel* lbCar21 = nullptr;
    QLabel* lbCar31 = nullptr;
    QLabel* lbl18 = nullptr;  // today's enquiries
    QLabel* lbl21 = nullptr;  // today's purchases
    QLabel* lbl20 = nullptr;  // their amount
    QLabel* lbl11 = nullptr;  // stock being prepared
    QLabel* lbl12 = nullptr;
    QLabel* lbl15 = nullptr;
    QLabel* lbl13 = nullptr;  // stock ready
    QLabel* lbl14 = nullptr;
    QLabel* lbl16 = nullptr;
    QLabel* lbl8 = nullptr;   // goods in transit
    QLabel* lbl9 = nullptr;
    QLabel* lbl10 = nullptr;
    QLabel* lblHotline = nullptr;  // "400-613-2870"

    TDashboardTile* tileEnquiry = nullptr;     // "询价"
    TDashboardTile* tileDelivery = nullptr;    // "物流信息"
    TDashboardTile* tileService = nullptr;     // "联系专属客服"
    TDashboardTile* tileCarLibrary = nullptr;  // "青枫鹿系统拥有"

    // The chart view of the chart module, loaded when the first dashboard is made (dashboard/DealChartLoader.h);
    // when the module can't be loaded it is null and lblChartTitle shows the chart's title in its place.
    QWidget* Chart1 = nullptr;
    QLabel* lblChartTitle = nullptr;

public slots:
    void imgRefreshClick();
    void tileEnquiryClick();
    void tileDeliveryClick();
    void tileServiceClick();
    void tileCarLibraryClick();

protected:
    bool focusNextPrevChild(bool next) override;

private:
    // The session's first load, started when the login was accepted, has ended.
    void firstFiguresCame();
    void buildHeader(QVBoxLayout* page);
    void buildTiles(QGridLayout* grid);
    // The tiles' contents, in the order of the grid.
    void fillMoneyTile(QFrame* tile, QVBoxLayout* body);
    void fillEnquiryTile(QFrame* tile, QVBoxLayout* body);
    void fillPurchaseTile(QFrame* tile, QVBoxLayout* body);
    void fillStockTile(QFrame* tile, QVBoxLayout* body);
    void fillDeliveryTile(QFrame* tile, QVBoxLayout* body);
    void fillServiceTile(QFrame* tile, QVBoxLayout* body);
    void fillTotalsTile(QFrame* tile, QVBoxLayout* body);
    void fillChartTile(QFrame* tile, QVBoxLayout* body);
    void fillCarLibraryTile(QFrame* tile, QVBoxLayout* body);
    void fillHeader();
    void showChart(const dashboard::DealChart& chart);
    // Loads the figures anew and shows them; a load already under way is not started twice.
    void loadFigures();
    void setLoading(bool on);
    void turnRefreshPicture();
    // The main window this dashboard lives in (its list forms and entries); null outside one.
    forms::EntryHost* host() const;

    dashboard::DealChart m_chart;
    QImage m_refreshImage;  // the refresh picture upright
    QTimer* m_spin = nullptr;
    bool m_loading = false;
    int m_refreshAngle = 0;
    dashboard::DealChartView* m_chartView = nullptr;  // owned by Chart1
};
