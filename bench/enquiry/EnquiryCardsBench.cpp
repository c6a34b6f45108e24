// How long the enquiry list takes to show one page: 10 enquiries, each with its parts, their quotations and
// configuration rows, copied from the details reply into the form's tables, built into cards, laid out and
// painted in a window of the list's size. Each iteration drops the previous page's cards first, as paging does: the
// same page again (the kept cards fit it), or pages of two shapes in turn (a full page of many parts, then a last
// page of four small enquiries).
// The floor: a table view over the same enquiry, part and quotation rows, kept as the form is and loaded with each
// page's rows, and painted (both stay hidden).

#include "bench/support/CardPages.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "enquiry/uAccessoriesEnquiry.h"
#include "platform/core/Vocabulary.h"

#include <benchmark/benchmark.h>

namespace {

// References bound to the vocabulary's codes, so the rows carry the same code texts the form
// compares against.
const QString& kConfirmed = domain::codes::pstConfirmed;
const QString& kLive = domain::codes::recLive;
const QString& kGenuine = domain::codes::pqGenuine;
const QString& kNew = domain::codes::pqNew;
const QString& kVat = domain::codes::invVat;

// String columns get size 100 and every other type 0.
rpc::Table table(const QList<std::pair<QString, FieldType>>& columns)
{
    rpc::Table t;
    for (const auto& c : columns)
        t.fields.append({c.first, c.second, c.second == FieldType::String ? 100 : 0});
    return t;
}

QString id(int kind, int n)
{
    // The kind is padded to four digits and n to eight, filling the last GUID group. For example,
    // id(2, 305) gives "B0000000-0000-4000-8000-000200000305". Ids stay distinct per kind while n
    // has at most eight digits.
    return QStringLiteral("B0000000-0000-4000-8000-%1%2").arg(kind, 4, 10, QLatin1Char('0')).arg(n, 8, 10, QLatin1Char('0'));
}

// The details reply of one page: `enquiries` enquiries of `parts` parts with `quotes` quotations each.
QList<rpc::Table> page(int enquiries, int parts, int quotes)
{
    using F = FieldType;
    // The six tables are returned in this order: heads, lines, prices, config, carPictures,
    // partPictures.
    const auto S = F::String;
    rpc::Table heads = table({{QStringLiteral("DocEntry"), S}, {QStringLiteral("DocNum"), S}, {QStringLiteral("Status"), S},
                              {QStringLiteral("InqStats"), S}, {QStringLiteral("SubEqSt"), S}, {QStringLiteral("LastLkID"), S},
                              {QStringLiteral("BillType"), S}, {QStringLiteral("InputKind"), F::Integer},
                              {QStringLiteral("KQOwnID"), S}, {QStringLiteral("KQOwnName"), S}, {QStringLiteral("PlateNum"), S},
                              {QStringLiteral("VIN"), S}, {QStringLiteral("CarID"), S}, {QStringLiteral("CarTpOrg"), F::Integer},
                              {QStringLiteral("CarTypeName"), S}, {QStringLiteral("OldCarID"), S},
                              {QStringLiteral("CreManName"), S}, {QStringLiteral("Credate"), F::DateTime},
                              {QStringLiteral("CmplDate"), F::DateTime}, {QStringLiteral("ExpEdDat"), F::DateTime},
                              {QStringLiteral("EndDate"), F::DateTime}, {QStringLiteral("BrkDate"), F::DateTime},
                              {QStringLiteral("BrkReson"), S}, {QStringLiteral("ChatGUID"), S}});
    // A line points to its enquiry through InquiryID, which holds the head's DocEntry.
    rpc::Table lines = table({{QStringLiteral("DocEntry"), S}, {QStringLiteral("InquiryID"), S},
                              {QStringLiteral("SerialNo"), F::Integer}, {QStringLiteral("PartName"), S},
                              {QStringLiteral("PartType"), F::Integer}, {QStringLiteral("CstQlt"), S},
                              {QStringLiteral("CstPartNO"), S}, {QStringLiteral("PartNO"), S}, {QStringLiteral("Num"), F::Integer},
                              {QStringLiteral("Remark"), S}, {QStringLiteral("InqStats"), S}, {QStringLiteral("BrkReson"), S},
                              {QStringLiteral("LastKind"), F::Integer}, {QStringLiteral("NextKind"), F::Integer},
                              {QStringLiteral("DocNum"), S}, {QStringLiteral("KQPartID"), S}, {QStringLiteral("ChatGUID"), S},
                              {QStringLiteral("Lever"), F::Integer}});
    // A quotation points to its part through DocEntry (the line's id) and to its enquiry through
    // InquiryID.
    rpc::Table prices = table({{QStringLiteral("DatarowID"), S}, {QStringLiteral("DocEntry"), S}, {QStringLiteral("InquiryID"), S},
                               {QStringLiteral("SupplyID"), S}, {QStringLiteral("SupplyName"), S}, {QStringLiteral("CreMan"), S},
                               {QStringLiteral("CreManName"), S}, {QStringLiteral("Price"), F::Currency},
                               {QStringLiteral("Quality"), S}, {QStringLiteral("QltBak"), S}, {QStringLiteral("PriceBak"), S},
                               {QStringLiteral("BillType"), S}, {QStringLiteral("SDocNum"), S}, {QStringLiteral("OdStat"), F::Integer},
                               {QStringLiteral("ODDay"), F::Integer}, {QStringLiteral("IsEftv"), F::Integer}});
    rpc::Table config = table({{QStringLiteral("DocEntry"), S}, {QStringLiteral("Name"), S}, {QStringLiteral("CfgValue"), S}});
    rpc::Table carPictures = table({{QStringLiteral("DocID"), S}, {QStringLiteral("CarImgNum"), F::Integer}});
    rpc::Table partPictures = table({{QStringLiteral("DocID"), S}, {QStringLiteral("PartImgNum"), F::Integer}});
    // Every date on the page is the same instant. ExpEdDat and BrkDate stay null and EndDate is a
    // day later.
    const QDateTime when(QDate(2026, 12, 10), QTime(9, 30));
    // A running count over the whole page, so every quotation's DatarowID is distinct. For
    // page(10, 3, 2) it reaches 60: 30 lines with two quotations each.
    int q = 0;
    for (int e = 0; e < enquiries; ++e) {
        heads.rows.append({id(1, e), QStringLiteral("XJ261210%1").arg(e, 4, 10, QLatin1Char('0')), kLive, kConfirmed,
                           QString(), QString(), kVat, qint64(0), id(9, e), QStringLiteral("张先生"),
                           QStringLiteral("沪A3K52%1").arg(e), QStringLiteral("LSVAM4187C2184750"), QStringLiteral("LY0100001"),
                           qint64(0), QStringLiteral("申城澄驰 朗行 2013款 1.6L 自动舒适版"), QString(), QStringLiteral("李华"),
                           when, when, rpc::Value(), when.addDays(1), rpc::Value(), QString(), id(8, e)});
        carPictures.rows.append({id(1, e), qint64(2)});
        for (int p = 0; p < parts; ++p) {
            // The line id e × 100 + p stays distinct only while an enquiry has fewer than 100
            // parts.
            const QString line = id(2, e * 100 + p);
            lines.rows.append({line, id(1, e), qint64(p + 1), QStringLiteral("前刹车片"), qint64(0), kNew,
                               QStringLiteral("1K0698151"), QString(), qint64(1), QStringLiteral("要原厂件，尽快发货"),
                               kConfirmed, QString(), qint64(-1), qint64(-1), QString(), id(7, p), id(6, e * 100 + p), qint64(2)});
            config.rows.append({line, QStringLiteral("安装位置"), QStringLiteral("前轮")});
            partPictures.rows.append({line, qint64(1)});
            // OdStat alternates 0 and 1 between an enquiry's quotations. Money::parse's result is
            // dereferenced, so the price text must parse.
            for (int k = 0; k < quotes; ++k)
                prices.rows.append({id(3, ++q), line, id(1, e), id(4, k), QStringLiteral("申城汽配城"), id(5, k),
                                    QStringLiteral("王强"), rpc::Value(*Money::parse(QStringLiteral("268.50"))), kGenuine,
                                    QString(), QString(), kVat, QString(), qint64(k % 2), qint64(3), qint64(1)});
        }
    }
    return {heads, lines, prices, config, carPictures, partPictures};
}

// The same size for the form and its floor, so both paint the same area.
const QSize kWindow(1100, 800);

void BM_PageOfTenEnquiries(benchmark::State& state)
{
    bench::FormPage<TFrmAccessoriesEnquiry> p(kWindow);
    // The page is built before timing. With Arg(10) it holds 10 enquiries, 100 parts, 200
    // quotations and 100 configuration rows.
    bench::showPages(state, p, {page(10, int(state.range(0)), 2)});
}
BENCHMARK(BM_PageOfTenEnquiries)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_TableViewOfThePage(benchmark::State& state)
{
    // The floor takes the same page as the cards for the same argument.
    bench::tableViewOfPages(state, {page(10, int(state.range(0)), 2)}, kWindow);
}
BENCHMARK(BM_TableViewOfThePage)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

// Ten enquiries of 10 parts with 2 quotations each, then four of 3 parts with one, in turn.
std::vector<QList<rpc::Table>> pagesOfTwoShapes()
{
    // The first page has 10 enquiries, 100 parts and 200 quotations; the second has 4 enquiries,
    // 12 parts and 12 quotations. showPages receives both.
    return {page(10, 10, 2), page(4, 3, 1)};
}

void BM_PagesOfTwoShapes(benchmark::State& state)
{
    bench::FormPage<TFrmAccessoriesEnquiry> p(kWindow);
    bench::showPages(state, p, pagesOfTwoShapes());
}
BENCHMARK(BM_PagesOfTwoShapes)->Unit(benchmark::kMillisecond);

void BM_TableViewOfPagesOfTwoShapes(benchmark::State& state)
{
    bench::tableViewOfPages(state, pagesOfTwoShapes(), kWindow);
}
BENCHMARK(BM_TableViewOfPagesOfTwoShapes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The second and third names of each entry must match the registered names, including the
    // "/1", "/3" and "/10" argument suffixes.
    return bench::runCardBench(
        argc, argv,
        {{"10 enquiry cards x 1 part / QTableView of their rows", "BM_PageOfTenEnquiries/1", "BM_TableViewOfThePage/1", 0, true},
         {"10 enquiry cards x 3 parts / QTableView of their rows", "BM_PageOfTenEnquiries/3", "BM_TableViewOfThePage/3", 0, true},
         {"10 enquiry cards x 10 parts / QTableView of their rows", "BM_PageOfTenEnquiries/10", "BM_TableViewOfThePage/10", 0,
          true},
         {"pages of two shapes in turn / QTableView of their rows", "BM_PagesOfTwoShapes",
          "BM_TableViewOfPagesOfTwoShapes", 0, true}});
}
