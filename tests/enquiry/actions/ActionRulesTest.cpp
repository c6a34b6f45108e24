// The enquiry list's actions without a window: the lock outcome, the void question, the vehicle change, the
// cart line, and the print template filled as data only.

#include "enquiry/EnquiryPrint.h"
#include "enquiry/uAccessoriesEnquiry.ActionRules.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "platform/core/MemTable.h"
#include "remote/uTools.h"
#include "tests/support/ScriptedTransport.h"
#include "server/areas/DemoIds.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace enquiryactions;
using testsupport::ScriptedTransport;

// The user's own id; a lock held by exactly this id counts as free.
const QString& kOwn = server::demo::kWorkshopKeepr;

// lockIsFree reads the LockMan column of the returned rows: no rows, or a holder equal to the
// user's id, is free; an empty holder, a holder differing only in case, another id, or a table
// without that column all count as held.
TEST(EnquiryActionRules, TheLockIsFreeOnlyWithoutAHolderOrForTheUsersOwn)
{
    // Builds a two-column lock table (DocEntry, LockMan) from the given rows, as the server would
    // return it.
    const auto locks = [](const QList<QList<rpc::Value>>& rows) {
        return ScriptedTransport::table({u"DocEntry"_s, u"LockMan"_s}, rows);
    };
    EXPECT_TRUE(lockIsFree(locks({}), kOwn));
    EXPECT_TRUE(lockIsFree(locks({{u"E1"_s, kOwn}}), kOwn));
    EXPECT_FALSE(lockIsFree(locks({{u"E1"_s, u""_s}}), kOwn)) << "an empty holder is another's lock";
    EXPECT_FALSE(lockIsFree(locks({{u"E1"_s, kOwn.toLower()}}), kOwn)) << "ids compare exactly";
    EXPECT_FALSE(lockIsFree(locks({{u"E1"_s, u"99999999-0000-4000-8000-000000000001"_s}}), kOwn));
    EXPECT_FALSE(lockIsFree(ScriptedTransport::table({u"DocEntry"_s}, {{u"E1"_s}}), kOwn)) << "no holder column";
}

TEST(EnquiryActionRules, TheVoidQuestionNamesTheVehicleAndTheEntryTime)
{
    // Fields in order: enquiry number, vehicle name, plate, model short name, part count and entry
    // time.
    VoidQuestionInput in{u"XJ2612130001"_s, u"李女士"_s, u"苏E8P203"_s, u"速驰 2014款"_s, 3,
                         QDateTime(QDate(2026, 1, 7), QTime(14, 30))};
    // The question is followed by a blank line, then the vehicle block; each line ends in CRLF and
    // the last has none.
    EXPECT_EQ(voidQuestion(in), u"您确定要作废单号为:XJ2612130001的询价单吗？\r\n\r\n"
                                u"---------------------车辆信息---------------------\r\n车辆称呼：李女士\r\n"
                                u"车牌号：苏E8P203\r\nKQ车型简称：速驰 2014款\r\n配件项目数：3\r\n录入时间：2026-01-07 14:30"_s);
    // Hour and minute are not zero-padded: 08:04 comes out as "8:4".
    in.created = QDateTime(QDate(2026, 1, 7), QTime(8, 4));
    EXPECT_TRUE(voidQuestion(in).endsWith(u"录入时间：2026-01-07 8:4"_s));
    EXPECT_EQ(deleteQuestion(u"雨刮片"_s), u"您确定要删除名称为:雨刮片的配件信息吗？"_s);
}

// The parameters are the enquiry, its current model and owner, then the picked vehicle as owner,
// model, type and VIN.
TEST(EnquiryActionRules, AVehicleChangeIsSentOnlyForAnotherVehicleOrModel)
{
    const QString owner = u"C0000000-0000-4000-8000-000000000001"_s;
    // Same owner and same model gives no parameters, even though the type and VIN are set.
    EXPECT_FALSE(changeVehicleParams(u"E1"_s, u"LY1"_s, owner, {owner, u"LY1"_s, u"0"_s, u"VIN1"_s}));
    // Another model of the same vehicle counts.
    const auto model = changeVehicleParams(u"E1"_s, u"LY1"_s, owner, {owner, u"LY2"_s, u"1"_s, u"VIN1"_s});
    ASSERT_TRUE(model);
    // DataAction 8; each key=value pair ends in CRLF, and CarType and VIN come from the picked
    // vehicle.
    EXPECT_EQ(model->text(), u"DataAction=8\r\nDocEntry=E1\r\nCarID=LY2\r\nKQOwnID="_s + owner
                                 + u"\r\nCarType=1\r\nVIN=VIN1\r\n"_s);
    // Another owner with the same model also counts as a change.
    EXPECT_TRUE(changeVehicleParams(u"E1"_s, u"LY1"_s, owner, {u"C2"_s, u"LY1"_s, u"0"_s, u""_s}));
}

TEST(EnquiryActionRules, ACartLineKeepsItsRemarkInOneValue)
{
    const ParamText fresh = cartLineParams(u"Q1"_s, std::nullopt, u"2"_s, u"  第一行\r\n第二行\n "_s);
    EXPECT_EQ(fresh.text(), u"DataAction=1\r\nInqPrcID=Q1\r\nDocEntry=\r\nNum=2\r\nRemark=第一行\u000B第二行\r\n"_s);
    // An existing line sends its own DocEntry.
    const ParamText change = cartLineParams(u"Q1"_s, CartLine{u"L1"_s, u"2"_s, u""_s}, u"4"_s, u""_s);
    EXPECT_EQ(change.value(u"DocEntry"), u"L1"_s);
    EXPECT_EQ(batchInvoiceText(kq::codes::invNone), u"不开票"_s);
    EXPECT_EQ(batchInvoiceText(kq::codes::invOrdinary), u"普通发票"_s);
    EXPECT_EQ(batchInvoiceText(kq::codes::invVat), u"增值税发票"_s);
    // Any code that is not one of the first two is shown as the VAT invoice.
    EXPECT_EQ(batchInvoiceText(u"anything"_s), u"增值税发票"_s);
}

TEST(EnquiryPrintTemplate, ValuesAreTextAndRowsRepeat)
{
    // The values are all inserted as text, so "<" and "&" must come out escaped.
    const enquiryprint::Variables vars{u"XJ<1>"_s, u"朗行 & 速驰"_s, u"LSV"_s, u"示例汽修"_s};
    const QList<enquiryprint::Row> rows{{{u"PartName"_s, u"<b>刹车片</b>"_s}, {u"Remark"_s, u"甲\n乙"_s}},
                                        {{u"PartName"_s, u"机滤"_s}}};
    // Spaces inside the braces are ignored and unknown names give empty text. Inside the block,
    // each row's fields and the document variables (VIN here) are both visible, and a newline in a
    // value becomes <br/>.
    EXPECT_EQ(enquiryprint::render(u"{{DocNum}}|{{ CarTypeName }}|{{Unknown}}|{{#parts}}({{PartName}}:{{Remark}}:{{VIN}}){{/parts}}!"_s,
                                   vars, rows),
              u"XJ&lt;1&gt;|朗行 &amp; 速驰||(&lt;b&gt;刹车片&lt;/b&gt;:甲<br/>乙:LSV)(机滤::LSV)!"_s);
    // A block left open repeats to the end; no rows leave it out.
    EXPECT_EQ(enquiryprint::render(u"a{{#parts}}[{{PartName}}]"_s, vars, rows), u"a[&lt;b&gt;刹车片&lt;/b&gt;][机滤]"_s);
    // Zero rows drop the whole block, both markers included.
    EXPECT_EQ(enquiryprint::render(u"a{{#parts}}[x]{{/parts}}b"_s, vars, {}), u"ab"_s);
    // A template of only whitespace falls back to the default one.
    EXPECT_EQ(enquiryprint::templateText(QByteArray(" \n")), enquiryprint::defaultTemplate());
    EXPECT_EQ(enquiryprint::templateText(QByteArray("<p>{{VIN}}</p>")), u"<p>{{VIN}}</p>"_s);
}

TEST(EnquiryPrintTemplate, TheDocumentLoadsNoResource)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(u"secret.png"_s);
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    const QUrl url = QUrl::fromLocalFile(picture);
    // A local image that exists is referenced, to check that document() does not fetch it.
    const auto doc = enquiryprint::document(u"<p>x<img src=\""_s + url.toString() + u"\"/></p>"_s);
    EXPECT_FALSE(doc->resource(QTextDocument::ImageResource, url).isValid());
    QTextDocument plain;
    plain.setHtml(u"<p>x<img src=\""_s + url.toString() + u"\"/></p>"_s);
    // The same HTML in a plain QTextDocument does load the image, which proves the check above
    // could have seen a load.
    EXPECT_TRUE(plain.resource(QTextDocument::ImageResource, url).isValid()) << "the check itself must see a load";
}

TEST(EnquiryPrintTemplate, PartRowsAreTheEnquirysWithTheQualityByName)
{
    // Three parts: two of enquiry E1 (new and used quality) and one of E2.
    MemTable parts;
    parts.loadFrom({{u"DocEntry"_s, FieldType::String, 36}, {u"InquiryID"_s, FieldType::String, 36},
                    {u"CstQlt"_s, FieldType::String, 36}, {u"Num"_s, FieldType::Integer, 0}},
                   QList<RowValues>{{u"P1"_s, u"E1"_s, pqNew, 2}, {u"P2"_s, u"E2"_s, pqNew, 1},
                                    {u"P3"_s, u"E1"_s, pqUsed, 4}});
    // The table's own filter selects E2, yet partRows still returns E1's rows, so it selects by
    // InquiryID and ignores the table's filter.
    ASSERT_TRUE(parts.setFilterText(u"InquiryID = 'E2'"_s));
    parts.setFiltered(true);
    const QList<enquiryprint::Row> rows = enquiryprint::partRows(parts, u"E1"_s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(u"DocEntry"_s), u"P1"_s);
    // The quality code is turned into its display name, and Num is turned into text.
    EXPECT_EQ(rows[0].value(u"CstQlt"_s), u"新件"_s);
    EXPECT_EQ(rows[1].value(u"CstQlt"_s), u"旧件"_s);
    EXPECT_EQ(rows[1].value(u"Num"_s), u"4"_s);
}

}  // namespace
