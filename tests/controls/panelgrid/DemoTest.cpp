// A grid as a form shows it: orders with their parts and the suppliers' prices, in a scroll box with a
// search head and a pager footer, filtered on part names with one order offering its restore strip, one
// supplier marked by the keyword search. Saved as screenshots/panelgrid_orders.png for a look.

#include "GridFixture.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "platform/widgets/Colors.h"
#include "tests/support/DialogDriver.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace kq;
using namespace gridtest;

namespace {

// Card fill, border, accent, grey header strip and text colour, shared by the master template and
// the headers.
const QColor kCard(234, 239, 246);
const QColor kBorder(188, 202, 222);
const QColor kAccent(66, 123, 189);
const QColor kHeaderGrey(243, 244, 243);
const QColor kInk(51, 51, 51);

QFont font(int pt, bool bold = false)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPointSize(pt);
    f.setBold(bold);
    return f;
}

// Adds a label to the template, binds it to a field and caption, and gives it the default font and
// ink. It returns a reference so callers can adjust the label further. An empty field name is used
// for the sum labels and the amount column.
LabelSpec& label(TkqBandTemplate& t, QRect r, const QString& field, const QString& caption = QString())
{
    LabelSpec& l = t.addLabel(r);
    l.kqFieldName = field;
    l.FieldCaption = caption;
    l.Font = font(9);
    l.FontColor = kInk;
    return l;
}

// The templates point into these tables and the Amount handler captures &d, so d must outlive the
// grid. The test declares it before the window.
struct DemoData {
    std::unique_ptr<MemTable> orders, parts, prices;
};

DemoData demoData()
{
    DemoData d;
    FieldDefs of = orderFields();
    // The two extra Guid columns hold the last two values of each order row: status and invoice
    // kind codes.
    of.append({QStringLiteral("Status"), FieldType::Guid, 36});
    of.append({QStringLiteral("BillType"), FieldType::Guid, 36});
    const QString pending = codes::pstPending, confirmed = codes::pstConfirmed,
                  shipped = codes::pstShipped, vat = codes::invVat,
                  ordinary = codes::invOrdinary, none = codes::invNone;
    d.orders = makeTable(of, {
        {QStringLiteral("O1"), QStringLiteral("XS-2026120301"), QStringLiteral("王建国汽修厂"), QStringLiteral("LSVAB4180E2031876"), pending, vat},
        {QStringLiteral("O2"), QStringLiteral("XS-2026120302"), QStringLiteral("顺达汽车服务"), QStringLiteral("LFV2A21K8D4152230"), confirmed, ordinary},
        {QStringLiteral("O3"), QStringLiteral("XS-2026120305"), QStringLiteral("城东快修"), QStringLiteral("LGBH52E05EY009231"), shipped, none},
        {QStringLiteral("O4"), QStringLiteral("XS-2026120309"), QStringLiteral("李师傅汽车美容"), QStringLiteral("LHGCM56658A012345"), pending, vat},
        {QStringLiteral("O5"), QStringLiteral("XS-2026120311"), QStringLiteral("恒通物流车队"), QStringLiteral("LZZ1BLSF7EW512344"), confirmed, vat},
        {QStringLiteral("O6"), QStringLiteral("XS-2026120312"), QStringLiteral("新城汽配"), QStringLiteral("LSGPC52U6AF123456"), pending, none},
    });
    // Parts point to their order by the second column, and prices point to their part. O1 has four
    // parts, and P3, P6, P8, P11 and P12 get no prices.
    d.parts = makeTable(partFields(), {
        {QStringLiteral("P1"), QStringLiteral("O1"), QStringLiteral("前刹车片"), 2, money("180.00")},
        {QStringLiteral("P2"), QStringLiteral("O1"), QStringLiteral("机油滤清器"), 1, money("35.50")},
        {QStringLiteral("P3"), QStringLiteral("O1"), QStringLiteral("空气滤芯"), 1, money("48.00")},
        {QStringLiteral("P4"), QStringLiteral("O1"), QStringLiteral("火花塞"), 4, money("22.25")},
        {QStringLiteral("P5"), QStringLiteral("O2"), QStringLiteral("雨刮片"), 2, money("39.90")},
        {QStringLiteral("P6"), QStringLiteral("O2"), QStringLiteral("前大灯总成"), 1, money("1280.00")},
        {QStringLiteral("P7"), QStringLiteral("O3"), QStringLiteral("刹车盘"), 2, money("260.00")},
        {QStringLiteral("P8"), QStringLiteral("O3"), QStringLiteral("正时皮带"), 1, money("156.00")},
        {QStringLiteral("P9"), QStringLiteral("O4"), QStringLiteral("机油 5W-30 4L"), 1, money("238.00")},
        {QStringLiteral("P10"), QStringLiteral("O4"), QStringLiteral("防冻液"), 2, money("65.00")},
        {QStringLiteral("P11"), QStringLiteral("O5"), QStringLiteral("离合器片"), 1, money("420.00")},
        {QStringLiteral("P12"), QStringLiteral("O6"), QStringLiteral("减震器"), 2, money("315.00")},
    });
    d.prices = makeTable(priceFields(), {
        {QStringLiteral("Q1"), QStringLiteral("P1"), QStringLiteral("华东汽配(0012)"), money("175.00")},
        {QStringLiteral("Q2"), QStringLiteral("P1"), QStringLiteral("联众配件(0031)"), money("182.50")},
        {QStringLiteral("Q3"), QStringLiteral("P2"), QStringLiteral("华东汽配(0012)"), money("33.00")},
        {QStringLiteral("Q4"), QStringLiteral("P4"), QStringLiteral("博远贸易(0107)"), money("21.80")},
        {QStringLiteral("Q5"), QStringLiteral("P5"), QStringLiteral("华东汽配(0012)"), money("38.00")},
        {QStringLiteral("Q6"), QStringLiteral("P7"), QStringLiteral("联众配件(0031)"), money("255.00")},
        {QStringLiteral("Q7"), QStringLiteral("P7"), QStringLiteral("博远贸易(0107)"), money("249.00")},
        {QStringLiteral("Q8"), QStringLiteral("P9"), QStringLiteral("华东汽配(0012)"), money("229.00")},
        {QStringLiteral("Q9"), QStringLiteral("P10"), QStringLiteral("联众配件(0031)"), money("62.00")},
    });
    return d;
}

void setUpTemplates(TkqPanelGrid& grid, DemoData& d)
{
    TkqBandTemplate& m = masterTemplate(grid, d.orders.get(), QRect(5, 0, 880, 96), 12);
    grid.Leftwidth = 5;
    grid.Rightwidth = 5;
    m.style.Color = kCard;
    m.style.BorderLine = blLeft | blTop | blRight | blBottom;
    m.style.BorderColor = kBorder;
    m.style.HeadLine1 = true;
    m.style.HeadLineHeight1 = 5;
    m.style.HeadLineColor1 = kAccent;
    m.style.FooterLine2 = true;
    m.style.FooterLineHeight2 = 22;
    m.style.FooterLineColor2 = kHeaderGrey;
    m.style.isCurrently = true;
    m.style.isCurrentlyColor = QColor(255, 246, 222);
    m.DEFAULTCOLOR = kCard;
    m.ShowTreeBtn = true;
    m.showCheckBtn = true;
    m.ClickPanelHeight = 24;
    m.ClickPanelColor = QColor(250, 251, 253);
    m.CountUserData1 = QStringLiteral("Order");
    // The document number gets a 10 pt bold font in place of the 9 pt default that label() set.
    label(m, QRect(50, 11, 150, 22), QStringLiteral("DocNum")).Font = font(10, true);
    label(m, QRect(210, 11, 190, 22), QStringLiteral("Customer"), QStringLiteral("客户："));
    label(m, QRect(410, 11, 260, 22), QStringLiteral("VIN"), QStringLiteral("车架号码："));
    LabelSpec& status = label(m, QRect(690, 11, 180, 22), QStringLiteral("Status"));
    status.tags.ConstUserData1 = QStringLiteral("Status");
    status.FontColor = ui::bgrColor(0x00FF0000);
    // With no field bound, these three labels show totals over the order's sub-rows. The amount
    // label sums the parts' Price column.
    LabelSpec& count = label(m, QRect(50, 42, 150, 22), QString(), QStringLiteral("项目数量："));
    count.sumUsed = true;
    count.sumType = kqCount;
    LabelSpec& amount = label(m, QRect(210, 42, 190, 22), QString(), QStringLiteral("配件金额："));
    amount.sumUsed = true;
    amount.sumType = kqSum;
    amount.sumSubField = QStringLiteral("Price");
    LabelSpec& quotes = label(m, QRect(410, 42, 260, 22), QString(), QStringLiteral("报价条数："));
    quotes.sumUsed = true;
    quotes.sumType = kqSubsCount;
    LabelSpec& bill = label(m, QRect(710, 42, 160, 22), QStringLiteral("BillType"));
    bill.tags.ConstUserData1 = QStringLiteral("BillType");
    m.addImage(QRect(690, 45, 16, 16)).tags.ConstUserData1 = QStringLiteral("BillIcon");
    // Column x positions are kept as text and converted with toInt. Each header sits at y = 96 −
    // 22 = 74, the bottom 22 px of the 96 px master band, which is the grey strip set by
    // FooterLineHeight2.
    const char* headers[][2] = {{"配件名称", "50"}, {"数量", "300"}, {"单价", "362"}, {"金额", "452"},
                                {"供应商名称(工号)", "575"}, {"供应商报价", "760"}};
    for (auto& h : headers) {
        LabelSpec& l = m.addLabel(QRect(QString::fromLatin1(h[1]).toInt(), 96 - 22, 110, 22));
        l.caption = QString::fromUtf8(h[0]);
        l.Font = font(9);
        l.FontColor = QColor(110, 110, 110);
    }
    // Only labels tagged Status or BillType are rewritten. The status keeps its caption prefix;
    // the bill type shows only the kind text.
    m.OnAppenLabel = [](TkqDBLable* l, TkqBand*) {
        if (l->tags.ConstUserData1 == QLatin1String("Status"))
            l->setText(QStringLiteral("单据状态：") + OrderStatusText(l->FieldValue));
        else if (l->tags.ConstUserData1 == QLatin1String("BillType"))
            l->setText(InvoiceKindText(l->FieldValue));
    };
    // The icon is shown only when the band's BillType label exists, is non-empty and is not
    // invNone. O3 and O6 therefore show no icon.
    m.OnAppenImg = [](TkqImage* img) {
        TkqDBLable* bill = img->band()->labelByTag(QStringLiteral("BillType"));
        const bool invoiced = bill && !bill->FieldValue.isEmpty() && bill->FieldValue != QStringView(codes::invNone);
        img->setPixmap(invoiceKindIcon(bill ? bill->FieldValue : QString()));
        img->setVisible(invoiced);
    };

    // Parts join orders on OrderID = DocEntry. The band starts at x 5 and is 560 wide; the price
    // band starts at 565 and is 320 wide. Together they span 5 to 885, the same span as the
    // 880-wide master rect.
    TkqBandTemplate& p = m.subBand();
    p.DataSource = d.parts.get();
    p.KeyField = QStringLiteral("OrderID");
    p.KeyFieldParent = QStringLiteral("DocEntry");
    p.GuidField = QStringLiteral("DocEntry");
    p.CountUserData1 = QStringLiteral("Part");
    p.BandLevel = 1;
    p.Left = 5;
    p.Width = 560;
    p.Height = 34;
    p.style.Color = QColor(255, 255, 255);
    p.style.BorderLine = blLeft | blRight | blBottom;
    p.style.BorderColor = QColor(222, 228, 236);
    p.style.BottomLime = true;
    p.style.BottomLimeColor = kAccent;
    p.AutoHeightWihtSub = true;
    p.NextLineOnSubIsEmpty = true;
    p.ShowSubBandOnFilter = true;
    p.showCheckBtn = true;
    LabelSpec& name = label(p, QRect(30, 6, 250, 22), QStringLiteral("PartName"));
    name.ParentHot = true;
    label(p, QRect(300, 6, 50, 22), QStringLiteral("Num")).Alignment = Qt::AlignCenter;
    LabelSpec& price = label(p, QRect(360, 6, 80, 22), QStringLiteral("Price"));
    price.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    price.tags.ConstUserData1 = QStringLiteral("Money");
    LabelSpec& total = label(p, QRect(450, 6, 95, 22), QString());
    total.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    total.tags.ConstUserData1 = QStringLiteral("Amount");
    // Vertical rules fall in the gaps between the name (to 280), quantity (300 to 350), price (360
    // to 440) and amount (from 450) columns.
    p.addLine(292);
    p.addLine(355);
    p.addLine(445);
    // Part names get their position in the order, as in "1.前刹车片". Unparsable money shows as zero.
    // The amount reads Price × Num from the parts table's current record, for example P4 gives
    // 22.25 × 4 = 89.00, so it is correct only while the table sits on the row being built.
    p.OnAppenLabel = [d = &d](TkqDBLable* l, TkqBand* band) {
        if (l->kqFieldName == QLatin1String("PartName"))
            l->setText(QString::number(band->BandSubIndex) + QStringLiteral(".") + l->FieldValue);
        else if (l->tags.ConstUserData1 == QLatin1String("Money"))
            l->setText(Money::parse(l->FieldValue).value_or(Money()).toFixed(2));
        else if (l->tags.ConstUserData1 == QLatin1String("Amount")) {
            MemTable* parts = d->parts.get();
            const Money amount = parts->fieldByName(QStringLiteral("Price")).asCurrency() *
                                 parts->fieldByName(QStringLiteral("Num")).asInteger();
            l->setText(amount.toFixed(2));
        }
    };

    // Price rows join on PartID = the part's DocEntry and sit to the right of their part row.
    TkqBandTemplate& q = p.subBand();
    q.DataSource = d.prices.get();
    q.KeyField = QStringLiteral("PartID");
    q.KeyFieldParent = QStringLiteral("DocEntry");
    q.GuidField = QStringLiteral("DatarowID");
    q.CountUserData1 = QStringLiteral("Price");
    q.BandLevel = 2;
    q.Left = 565;
    q.Width = 320;
    q.Height = 34;
    q.style.Color = QColor(255, 255, 255);
    q.style.BorderLine = blRight | blBottom;
    q.style.BorderColor = QColor(222, 228, 236);
    label(q, QRect(10, 6, 180, 22), QStringLiteral("Supplier"));
    LabelSpec& offer = label(q, QRect(190, 6, 62, 22), QStringLiteral("Price"));
    offer.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    offer.FontColor = QColor(200, 40, 40);
    offer.Font = font(9, true);
    ButtonSpec& cart = q.addButton(QRect(258, 5, 56, 24), QStringLiteral("加购"));
    cart.Font = font(9);
    cart.FontColor = kAccent;
    cart.Flat = true;
    // Only the price label is rewritten, for example 175.00 shows as "¥175.00".
    q.OnAppenLabel = [](TkqDBLable* l, TkqBand*) {
        if (l->kqFieldName == QLatin1String("Price"))
            l->setText(QStringLiteral("¥") + Money::parse(l->FieldValue).value_or(Money()).toFixed(2));
    };
}

TEST(Demo, OrdersWithPartsAndPrices)
{
    QApplication::setFont(font(9));
    DemoData d = demoData();

    QWidget window;
    window.setWindowTitle(QStringLiteral("订单配件"));
    window.resize(930, 760);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new TkqScrollBox(&window);
    layout->addWidget(box);
    // The same light fill is used on the viewport and on the content widget, so the area around
    // the bands matches the head and footer.
    QPalette pal = box->viewport()->palette();
    pal.setColor(QPalette::Window, QColor(247, 248, 250));
    box->viewport()->setPalette(pal);
    box->content()->setAutoFillBackground(true);
    box->content()->setPalette(pal);

    auto* head = new TBasePanel;
    head->setColor(QColor(247, 248, 250));
    head->resize(890, 46);
    auto* headLayout = new QHBoxLayout(head);
    headLayout->setContentsMargins(8, 8, 8, 8);
    headLayout->addWidget(new QLabel(QStringLiteral("配件名称：")));
    auto* search = new QLineEdit(QStringLiteral("刹车 机油 雨刮 大灯 正时 防冻"));
    search->setMinimumWidth(300);
    headLayout->addWidget(search);
    headLayout->addWidget(new QPushButton(QStringLiteral("查询")));
    headLayout->addStretch();
    auto* checkAll = new TkqCheckBox;
    checkAll->setText(QStringLiteral("全选"));
    headLayout->addWidget(checkAll);

    auto* grid = new TkqPanelGrid;
    grid->setGeometry(0, 46, 890, 100);
    grid->style().Color = QColor(247, 248, 250);
    setUpTemplates(*grid, d);
    // Three orders per page with six orders gives two pages. This is where the pager's "页/共2页"
    // comes from.
    grid->MaxRow = 3;
    grid->setKqCheckBox(checkAll);

    auto* footer = new TBasePanel;
    footer->setColor(QColor(247, 248, 250));
    footer->resize(890, 30);
    auto* pager = new TkqBtnPanel(footer);
    pager->setAlignBottom(false);
    // The pager spans x 590 to 880, inside the 890 px footer with 10 px to spare.
    pager->setGeometry(890 - 300, 4, 290, 22);
    pager->setPanelGrid(grid);

    box->setHead(head);
    box->setPanelGrid(grid);
    box->setFooter(footer);
    window.show();

    // Templates and data must be valid for open() to succeed. On failure the grid's last error is
    // printed.
    ASSERT_TRUE(grid->open()) << grid->lastError().toStdString();
    EXPECT_FALSE(pager->isHidden());
    EXPECT_EQ(pager->NoLabel1()->text(), QStringLiteral("页/共2页"));
    // Filters on the search words. O1's 空气滤芯 and 火花塞 match none of them, and the test expects O1's
    // band to offer its restore strip.
    grid->DoFilter(search->text());
    TkqBand* o1 = grid->firstBand();
    ASSERT_TRUE(o1->restoreStrip());
    EXPECT_FALSE(o1->restoreStrip()->isHidden());
    // Marks the supplier name 联众配件, which appears on Q2, Q6 and Q9.
    grid->Mark(nullptr, QStringLiteral("联众"), false);
    grid->masterBands().at(1)->DoClick();
    // The same band's check button is read back at the end, and it must still be checked after the
    // screenshot.
    grid->bands().at(1)->CtlCheckBtn()->click();
    // Scrolled to the top so that the screenshot starts at the search head.
    box->verticalScrollBar()->setValue(0);

    EXPECT_TRUE(testsupport::saveScreenshot(&window, QStringLiteral("panelgrid_orders")));
    // Only these head and pager texts are required; the grid's own texts may vary.
    EXPECT_THAT(testsupport::shownTexts(&window),
                ::testing::IsSupersetOf({QStringLiteral("配件名称："), QStringLiteral("刹车 机油 雨刮 大灯 正时 防冻"),
                                         QStringLiteral("查询"), QStringLiteral("全选"), QStringLiteral("页/共2页")}));
    EXPECT_TRUE(grid->bands().at(1)->CtlCheckBtn()->Checked());
}

}  // namespace
