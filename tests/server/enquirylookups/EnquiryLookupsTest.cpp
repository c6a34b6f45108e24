// The enquiry wizard's lookups and the enquiry list's single actions on the real server with the demo data: the
// catalogue search and its keyword report, the overview's vehicle and car model, the contact person with the
// invoice data, whether lines have pictures, voiding, removing a line, changing the vehicle, the batch purchase
// and the print template; each with the exact parameters the client sends, the tables it reads and the refusals.

#include "EnquiryLookupsSupport.h"

#include <tuple>

using namespace Qt::StringLiterals;
using namespace lookupstest;

namespace {

// Own fixture name so the TEST_P cases and the instantiation at the end of the file form one
// parameterized suite.
class EnquiryLookupsTest : public LookupsFixture {};

QStringList names(const rpc::Table& t)
{
    QStringList out;
    for (int r = 0; r < t.rows.size(); ++r)
        out << cell(t, r, u"Name");
    return out;
}

rpc::Record search(LookupsFixture& f, const QString& text, const QStringList& words)
{
    // Type, Kind and DataAction=2 are the fixed search request; KeyName carries the typed text,
    // while the caller splits it into words.
    QStringList lines{u"Type=3"_s, u"Kind=1"_s, u"KeyName="_s + text};
    for (int i = 0; i < words.size(); ++i)
        lines << u"KEY%1=%2"_s.arg(i + 1).arg(words.at(i));
    // count must equal the number of KEYn lines, e.g. words {"a","b"} send KEY1=a, KEY2=b and
    // count=2; the refusal test shows the server rejecting a mismatch.
    lines << u"count="_s + QString::number(words.size()) << u"DataAction=2"_s << u"ResultDataset=1"_s;
    return f.getData(u"GetPart"_s, lines);
}

}  // namespace

TEST_P(EnquiryLookupsTest, CatalogueSearchFindsPartsHoldingEveryWordAsPlainText)
{
    struct Case {
        const char* name;
        QString text;
        QStringList words;
        // Compared with QStringList equality, so both order and count must match the server's
        // ranking.
        QStringList expected;  // in order
    };
    const Case cases[] = {
        {"one word", u"前刹车"_s, {u"前刹车"_s}, {u"前刹车片"_s, u"前刹车盘"_s}},
        {"two words, both must be in the name", u"刹车 前"_s, {u"刹车"_s, u"前"_s}, {u"前刹车片"_s, u"前刹车盘"_s}},
        {"the exact name first", u"刹车片"_s, {u"刹车片"_s}, {u"刹车片"_s, u"前刹车片"_s, u"后刹车片"_s}},
        {"a leading blank gives an empty first word that restricts nothing", u" 滤清器"_s, {u""_s, u"滤清器"_s},
         {u"机油滤清器"_s, u"空气滤清器"_s, u"空调滤清器"_s, u"燃油滤清器"_s}},
        {"a wildcard is a character", u"%"_s, {u"%"_s}, {}},
        {"an underscore too", u"刹_片"_s, {u"刹_片"_s}, {}},
        {"a quote is text", u"刹车' OR '1'='1"_s, {u"刹车'"_s, u"OR"_s, u"'1'='1"_s}, {}},
    };
    // Each case runs one GetPart search as the administrator; the name goes into every failure
    // message to tell the cases apart.
    for (const Case& c : cases) {
        const rpc::Record r = search(*this, c.text, c.words);
        ASSERT_TRUE(r.boolean(u"Result")) << c.name << " " << r.text(u"Message").toStdString();
        const rpc::Table t = dataset(r, 0);
        EXPECT_EQ(names(t), c.expected) << c.name;
        // Checked in every case, including those expecting no rows, so the columns are part of the
        // reply even when it is empty.
        EXPECT_GE(t.fieldIndex(u"DocEntry"), 0);
        EXPECT_GE(t.fieldIndex(u"AddNum"), 0);
    }

    // A part the company entered by hand is its own, never a catalogue name.
    srv.exec(u"INSERT INTO PartCatalogue (DocEntry, Name, SortOrder, PartNO, PartGroup, CorpGUID) VALUES (?, ?, 0, '', '', ?)"_s,
             {u"AB000000-0000-4000-8000-000000000001"_s, u"前刹车片支架"_s, kWorkshopGuid});
    // The inserted part carries the workshop's CorpGUID and contains the searched word, yet only
    // the catalogue entry comes back.
    EXPECT_EQ(names(dataset(search(*this, u"前刹车片"_s, {u"前刹车片"_s}), 0)), QStringList{u"前刹车片"_s});
}

TEST_P(EnquiryLookupsTest, CatalogueSearchRefusesAWordCountThatDoesNotMatchItsWords)
{
    // Each entry pairs the lines sent after KeyName with the expected message: count=2 with only
    // KEY1 names the missing KEY2, while a non-numeric or too-large count names count itself.
    const QStringList refused[][2] = {
        {{u"count=2"_s, u"KEY1=刹车"_s}, {u"参数格式错误：KEY2"_s}},
        {{u"count=x"_s, u"KEY1=刹车"_s}, {u"参数格式错误：count"_s}},
        {{u"count=99"_s, u"KEY1=刹车"_s}, {u"参数格式错误：count"_s}},
    };
    for (const auto& c : refused) {
        QStringList lines{u"Type=3"_s, u"Kind=1"_s, u"KeyName=刹车"_s};
        lines += c[0];
        lines << u"DataAction=2"_s << u"ResultDataset=1"_s;
        const rpc::Record r = getData(u"GetPart"_s, lines);
        EXPECT_FALSE(r.boolean(u"Result")) << c[0].join(u" "_s).toStdString();
        EXPECT_EQ(r.text(u"Message"), c[1].first());
    }
}

TEST_P(EnquiryLookupsTest, KeywordReportIsStoredOnceAndRanksThePartInLaterSearches)
{
    // The part's DocEntry is taken from the first row of an exact-name search, so the report below
    // names a real catalogue id.
    const QString rear = cell(dataset(search(*this, u"后刹车片"_s, {u"后刹车片"_s}), 0), 0, u"DocEntry");
    const QStringList report{u"DocEntry="_s + rear, u"KeyName=刹车片"_s, u"DataAction=5"_s, u"ResultDataset=0"_s};
    EXPECT_TRUE(getData(u"GetPart"_s, report).boolean(u"Result"));
    // The identical report is sent twice; both succeed, yet the count check below allows one
    // stored row per part, keyword and company.
    EXPECT_TRUE(getData(u"GetPart"_s, report).boolean(u"Result")) << "a resent report is answered";
    EXPECT_EQ(srv.count(u"PartSearchMatches"_s, u"PartID = ? AND KeyName = ? AND CorpGUID = ?"_s,
                        {rear, u"刹车片"_s, kWorkshopGuid}),
              1);

    const rpc::Table t = dataset(search(*this, u"刹车片"_s, {u"刹车片"_s}), 0);
    EXPECT_EQ(names(t), (QStringList{u"刹车片"_s, u"后刹车片"_s, u"前刹车片"_s})) << "chosen before comes first after the exact name";
    // Row 1 is the reported part; its AddNum of 1 reflects the single stored report.
    EXPECT_EQ(cell(t, 1, u"AddNum"), u"1"_s);

    // Three malformed reports: an id that is no GUID, a well-formed id with no part behind it, and
    // an empty keyword.
    for (const QStringList& bad : {QStringList{u"DocEntry=nope"_s, u"KeyName=刹车片"_s},
                                   QStringList{u"DocEntry=AB000000-0000-4000-8000-000000000009"_s, u"KeyName=刹车片"_s},
                                   QStringList{u"DocEntry="_s + rear, u"KeyName="_s}}) {
        QStringList lines = bad;
        lines << u"DataAction=5"_s << u"ResultDataset=0"_s;
        EXPECT_FALSE(getData(u"GetPart"_s, lines).boolean(u"Result")) << bad.join(u" "_s).toStdString();
    }
}

TEST_P(EnquiryLookupsTest, PreviewAnswersTheCompanysVehicleAndTheCarModelOfEitherOrigin)
{
    // DataAction=1 asks for the vehicle and its model at once; CarTpOrg=0 points CarID at a model
    // of the catalogue library.
    const rpc::Record lib = getData(u"GetPreviewDocuments"_s,
                                    {u"DataAction=1"_s, u"KQOwnID="_s + kVehicle1, u"CarTpOrg=0"_s,
                                     u"CarID="_s + kModelTwinA, u"ResultDataset=1"_s});
    ASSERT_TRUE(lib.boolean(u"Result")) << lib.text(u"Message").toStdString();
    // Two result tables: dataset 0 holds the vehicle and dataset 1 the car model.
    EXPECT_EQ(lib.value(u"ResultCount").toInteger(), 2);
    const rpc::Table vehicle = dataset(lib, 0);
    ASSERT_EQ(vehicle.rows.size(), 1);
    EXPECT_EQ(cell(vehicle, 0, u"Name"), u"王先生的车"_s);
    EXPECT_EQ(cell(vehicle, 0, u"PlateNum"), u"粤A12345"_s);
    EXPECT_EQ(cell(vehicle, 0, u"CarTpOrg"), u"0"_s);
    // Only the columns' presence is checked, as the client reads them by name.
    for (const char16_t* f : {u"CDocNum", u"Sex", u"phone", u"Mobile"})
        EXPECT_GE(vehicle.fieldIndex(QStringView(f)), 0) << QString::fromUtf16(f).toStdString();
    const rpc::Table model = dataset(lib, 1);
    ASSERT_EQ(model.rows.size(), 1);
    EXPECT_FALSE(cell(model, 0, u"Name").isEmpty());
    for (const char16_t* f : {u"CarType", u"BrandVed", u"ModlYear", u"ProdYear", u"OutpVolu", u"EnginTyp", u"GboxTyp", u"CarColor"})
        EXPECT_GE(model.fieldIndex(QStringView(f)), 0) << QString::fromUtf16(f).toStdString();

    // The workshop's own model: its brand stands as the brand.
    const rpc::Record own = getData(u"GetPreviewDocuments"_s,
                                    {u"DataAction=1"_s, u"KQOwnID="_s + kVehicle2, u"CarTpOrg=1"_s,
                                     u"CarID="_s + kCustomModel, u"ResultDataset=1"_s});
    // With CarTpOrg=1, CarID names a model of the workshop's own.
    ASSERT_EQ(dataset(own, 1).rows.size(), 1);
    EXPECT_EQ(cell(dataset(own, 1), 0, u"BrandVed"), u"星途"_s);

    // Another company sees neither the vehicle nor the custom model.
    const rpc::Record other = getData(u"GetPreviewDocuments"_s,
                                      {u"DataAction=1"_s, u"KQOwnID="_s + kVehicle2, u"CarTpOrg=1"_s,
                                       u"CarID="_s + kCustomModel, u"ResultDataset=1"_s},
                                      otherKey);
    // Another company gets empty tables rather than an error, so the lookup reveals nothing about
    // foreign ids.
    EXPECT_TRUE(dataset(other, 0).rows.isEmpty());
    EXPECT_TRUE(dataset(other, 1).rows.isEmpty());

    const rpc::Record bad = getData(u"GetPreviewDocuments"_s,
                                    {u"DataAction=1"_s, u"KQOwnID=' OR 1=1 --"_s, u"CarTpOrg=0"_s, u"CarID="_s,
                                     u"ResultDataset=1"_s});
    // A non-GUID vehicle id is refused outright, and the message names the offending parameter.
    EXPECT_EQ(bad.text(u"Message"), u"参数格式错误：KQOwnID"_s);
}

TEST_P(EnquiryLookupsTest, ContactPersonComesFirstWithTheCompanysInvoiceData)
{
    // Two staff members, the administrator's own the one sorting last by name; a VAT invoice title, offered as the
    // second choice.
    // These two instead of the demo workshop's own staff.
    srv.exec(u"DELETE FROM BCFL WHERE CorpID = ?"_s, {kWorkshopGuid});
    // Fixed ids so the administrator's StaffID below can point at li.
    const QString li = u"B1C70002-0000-4000-8000-000000000001"_s, zhou = u"B1C70002-0000-4000-8000-000000000002"_s;
    // Zhou gets an empty mobile; the test later reads Mobile1 only from the first row.
    for (const auto& [id, name, mobile] : {std::tuple{li, u"李华"_s, u"13800138001"_s}, std::tuple{zhou, u"周明"_s, u""_s}})
        srv.exec(u"INSERT INTO BCFL (DocEntry, DocNum, Name, AreaCode, Telephone, ExtsNum, Mobile1, CorpID) "
                 u"VALUES (?, '', ?, '020', '38880001', '', ?, ?)"_s,
                 {id, name, mobile, kWorkshopGuid});
    // ON CONFLICT DO NOTHING lets the insert pass whether or not the demo already has a details
    // row for the administrator; the UPDATE then sets StaffID in either case.
    srv.exec(u"INSERT INTO UserDetails (UserGUID, CorpGUID, DocNum, StaffID, Remark) VALUES (?, ?, '', '', '') "
             u"ON CONFLICT DO NOTHING"_s,
             {kKeeprGuid, kWorkshopGuid});
    srv.exec(u"UPDATE UserDetails SET StaffID = ? WHERE UserGUID = ?"_s, {li, kKeeprGuid});
    const QString title = u"B1C70005-0000-4000-8000-000000000001"_s;
    // The invoice title row belongs to the workshop and is linked from the company record through
    // BlHisID below.
    srv.exec(u"INSERT INTO BCPL5 (DatarowID, DocEntry, CorpID, CreMan, BillType, BlName) VALUES (?, ?, ?, ?, ?, '青枫示范')"_s,
             {title, kWorkshopGuid, kWorkshopGuid, kKeeprGuid, server::enquiry::codes::invVat});
    // The company record points at the title and sets DefBlTp = 2, which the reply must echo
    // unchanged.
    srv.exec(u"UPDATE BCPL SET BlHisID = ?, BillType = ?, DefBlTp = 2 WHERE DocEntry = ?"_s,
             {title, server::enquiry::codes::invVat, kWorkshopGuid});

    // SelKind=4 answers two datasets: the staff in dataset 0 and the company's invoice data in
    // dataset 1.
    const rpc::Record r = getData(u"GetCompanyStaffKH"_s, {u"DataAction=4"_s, u"SelKind=4"_s, u"ResultDataset=1"_s});
    ASSERT_TRUE(r.boolean(u"Result"));
    const rpc::Table staff = dataset(r, 0);
    ASSERT_EQ(staff.rows.size(), 2);
    EXPECT_EQ(cell(staff, 0, u"Name"), u"李华"_s) << "the administrator's own staff member is the default contact";
    EXPECT_EQ(cell(staff, 0, u"Mobile1"), u"13800138001"_s);
    for (const char16_t* f : {u"AreaCode", u"Telephone", u"ExtsNum"})
        EXPECT_GE(staff.fieldIndex(QStringView(f)), 0);
    const rpc::Table invoice = dataset(r, 1);
    ASSERT_EQ(invoice.rows.size(), 1);
    EXPECT_EQ(cell(invoice, 0, u"BlHisID"), title);
    EXPECT_EQ(cell(invoice, 0, u"BillType"), server::enquiry::codes::invVat);
    EXPECT_EQ(cell(invoice, 0, u"DefBlTp"), u"2"_s);

    // A company without invoice data answers an empty BlHisID (the wizard shows "未设置").
    const rpc::Table none = dataset(
        getData(u"GetCompanyStaffKH"_s, {u"DataAction=4"_s, u"SelKind=4"_s, u"ResultDataset=1"_s}, otherKey), 1);
    // A company without invoice data still gets exactly one invoice row, with empty fields, so the
    // client always has a row to read.
    ASSERT_EQ(none.rows.size(), 1);
    EXPECT_EQ(cell(none, 0, u"BlHisID"), QString());
    EXPECT_EQ(cell(none, 0, u"BillType"), QString());

    // The staff picker's kind answers the staff alone.
    EXPECT_EQ(getData(u"GetCompanyStaffKH"_s, {u"DataAction=4"_s, u"SelKind=1"_s, u"ResultDataset=1"_s})
                  .value(u"ResultCount")
                  .toInteger(),
              1);
}

TEST_P(EnquiryLookupsTest, LinesWithPicturesAreAskedByAStrictlyParsedIdList)
{
    // Sends the picture lookup (DataAction=23) with the id list as given; an empty key means the
    // administrator.
    auto ask = [&](const QString& list, const QString& key = {}) {
        return getData(kEnquiryBusiness, {u"DataAction=23"_s, u"DocID="_s + list, u"CorpKind=0"_s, u"ResultDataset=1"_s},
                       key);
    };
    struct Case {
        const char* name;
        QString list;
        int rows;
    };
    // Quoted and bare GUIDs are both accepted; a line without pictures and an empty list both give
    // zero rows rather than an error.
    const Case cases[] = {
        {"both lines quoted", u"'%1','%2'"_s.arg(kSentLine1, kSentLine2), 2},
        {"bare ids", u"%1,%2"_s.arg(kSentLine1, kSentLine2), 2},
        {"a line without pictures", u"'%1'"_s.arg(kDraftLine1), 0},
        {"an empty list", u""_s, 0},
    };
    for (const Case& c : cases) {
        const rpc::Record r = ask(c.list);
        ASSERT_TRUE(r.boolean(u"Result")) << c.name;
        EXPECT_EQ(dataset(r, 0).rows.size(), c.rows) << c.name;
    }
    // A line owned by the workshop, asked for by the other company, comes back with no rows
    // instead of a refusal.
    EXPECT_TRUE(dataset(ask(u"'%1'"_s.arg(kSentLine1), otherKey), 0).rows.isEmpty()) << "another company's line";

    // Four malformed lists: text after the closing quote, a doubled quote, a trailing comma, and
    // two ids separated only by a space; each is refused as a whole with the same message.
    for (const QString& forged : {u"'%1') OR 1=1 --"_s.arg(kSentLine1), u"'%1'',''x'"_s.arg(kSentLine1),
                                  u"'%1',"_s.arg(kSentLine1), u"'%1' '%2'"_s.arg(kSentLine1, kSentLine2)}) {
        const rpc::Record r = ask(forged);
        EXPECT_FALSE(r.boolean(u"Result")) << forged.toStdString();
        EXPECT_EQ(r.text(u"Message"), u"参数格式错误：DocID"_s);
    }
    // CorpKind must be a plain number; trailing text is refused and named in the message.
    const rpc::Record kind = getData(kEnquiryBusiness, {u"DataAction=23"_s, u"DocID='%1'"_s.arg(kSentLine1),
                                                        u"CorpKind=1 OR 1=1"_s, u"ResultDataset=1"_s});
    EXPECT_EQ(kind.text(u"Message"), u"参数格式错误：CorpKind"_s);
}

TEST_P(EnquiryLookupsTest, ListActionsVoidRemoveAndChangeVehicleOnlyTheCompanysOwnEnquiries)
{
    // Removing a line: only while the enquiry was not submitted.
    EXPECT_TRUE(update(kEnquiryBusiness, {u"DataAction=7"_s, u"DocEntry="_s + kDraftLine1}).boolean(u"Result"));
    // A removed line keeps its row; only its Status changes, to recDeleted.
    EXPECT_EQ(srv.scalar(u"SELECT Status FROM OIPD WHERE DocEntry = ?"_s, {kDraftLine1}).toString(),
              server::enquiry::codes::recDeleted);
    // DataAction=7 on a line of the submitted enquiry is refused with the server's fixed message.
    const rpc::Record sent = update(kEnquiryBusiness, {u"DataAction=7"_s, u"DocEntry="_s + kSentLine1});
    EXPECT_FALSE(sent.boolean(u"Result"));
    EXPECT_EQ(sent.text(u"Message"), u"数据递交后，此单不能修改或者取消配件"_s);

    // Changing the vehicle writes the vehicle's and the model's names with the ids.
    const rpc::Record change = update(kEnquiryBusiness, {u"DataAction=8"_s, u"DocEntry="_s + kDraft, u"CarID="_s + kCustomModel,
                                                         u"KQOwnID="_s + kVehicle2, u"CarType=1"_s,
                                                         u"VIN=LGBH52E05DY123456"_s});
    ASSERT_TRUE(change.boolean(u"Result")) << change.text(u"Message").toStdString();
    // Reads the enquiry directly on the fixture's connection to check what the server wrote.
    QSqlQuery q(srv.db());
    ASSERT_TRUE(q.exec(u"SELECT KQOwnID, KQOwnName, PlateNum, CarID, CarType, CarTypeName, VIN FROM OIDD WHERE DocEntry = '"_s
                       + kDraft + u"'"_s));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), kVehicle2);
    EXPECT_EQ(q.value(1).toString(), u"李女士的车"_s);
    EXPECT_EQ(q.value(2).toString(), u"粤B88888"_s);
    EXPECT_EQ(q.value(3).toString(), kCustomModel);
    EXPECT_EQ(q.value(4).toInt(), 1);
    // The name is filled in by the server from the custom model's record; the request only sent
    // CarID and CarType.
    EXPECT_EQ(q.value(5).toString(), u"星途 T3 2013 2.0L 自动档"_s);
    EXPECT_EQ(q.value(6).toString(), u"LGBH52E05DY123456"_s);
    q.finish();  // an open statement would keep this connection reading the rows as they were

    // A submitted enquiry keeps its vehicle and is not voided while suppliers quote it.
    const rpc::Record sentVehicle = update(kEnquiryBusiness, {u"DataAction=8"_s, u"DocEntry="_s + kSent,
                                                              u"CarID="_s + kModelTwinA, u"KQOwnID="_s + kVehicle1,
                                                              u"CarType=0"_s, u"VIN="_s});
    EXPECT_FALSE(sentVehicle.boolean(u"Result"));
    EXPECT_EQ(sentVehicle.text(u"Message"), u"此单已提交，不能更换车辆。"_s);
    const rpc::Record sentVoid = update(kEnquiryBusiness, {u"DataAction=6"_s, u"DocEntry="_s + kSent});
    EXPECT_FALSE(sentVoid.boolean(u"Result"));
    EXPECT_EQ(sentVoid.text(u"Message"), u"此单已提交报价，不能作废。"_s);
    // Both refusals leave the submitted enquiry at recLive.
    EXPECT_EQ(srv.scalar(u"SELECT Status FROM OIDD WHERE DocEntry = ?"_s, {kSent}).toString(),
              server::enquiry::codes::recLive);

    // Another company's user, and a user without the list's rights, change nothing.
    const QString before = srv.scalar(u"SELECT Status FROM OIDD WHERE DocEntry = ?"_s, {kDraft}).toString();
    // Neither the other company nor the buyer, who lacks the list's rights, may void the
    // workshop's draft.
    EXPECT_FALSE(update(kEnquiryBusiness, {u"DataAction=6"_s, u"DocEntry="_s + kDraft}, otherKey).boolean(u"Result"));
    EXPECT_FALSE(update(kEnquiryBusiness, {u"DataAction=6"_s, u"DocEntry="_s + kDraft}, buyerKey).boolean(u"Result"));
    EXPECT_FALSE(update(kEnquiryBusiness, {u"DataAction=7"_s, u"DocEntry="_s + kDraftLine2}, otherKey).boolean(u"Result"));
    // The draft is the workshop's own, but the vehicle belongs to the other company, so the change
    // is refused.
    EXPECT_FALSE(update(kEnquiryBusiness, {u"DataAction=8"_s, u"DocEntry="_s + kDraft, u"CarID="_s + kModelTwinA,
                                           u"KQOwnID="_s + kOtherVehicle, u"CarType=0"_s, u"VIN="_s})
                     .boolean(u"Result"))
        << "a vehicle of another company";
    EXPECT_EQ(srv.scalar(u"SELECT Status FROM OIDD WHERE DocEntry = ?"_s, {kDraft}).toString(), before);
    EXPECT_EQ(srv.scalar(u"SELECT Status FROM OIPD WHERE DocEntry = ?"_s, {kDraftLine2}).toString(),
              server::enquiry::codes::recLive);
    // Still kVehicle2 from the successful change earlier in this test, so these checks depend on
    // the order of the steps.
    EXPECT_EQ(srv.scalar(u"SELECT KQOwnID FROM OIDD WHERE DocEntry = ?"_s, {kDraft}).toString(), kVehicle2);

    // Voiding a draft, once; declining the platform's solution voids its enquiry the same way.
    EXPECT_TRUE(update(kEnquiryBusiness, {u"DataAction=6"_s, u"DocEntry="_s + kDraft}).boolean(u"Result"));
    EXPECT_EQ(srv.scalar(u"SELECT Status FROM OIDD WHERE DocEntry = ?"_s, {kDraft}).toString(),
              server::enquiry::codes::recVoided);
    // A second void of the same enquiry is refused once its Status is recVoided.
    EXPECT_FALSE(update(kEnquiryBusiness, {u"DataAction=6"_s, u"DocEntry="_s + kDraft}).boolean(u"Result"));
    // Removing a line is refused once its enquiry is voided, even though the line itself is still
    // live.
    EXPECT_FALSE(update(kEnquiryBusiness, {u"DataAction=7"_s, u"DocEntry="_s + kDraftLine2}).boolean(u"Result"))
        << "a line of a voided enquiry";
    const QString withSolution = demoEnquiry(3);
    EXPECT_TRUE(update(kEnquiryBusiness, {u"DataAction=6"_s, u"DocEntry="_s + withSolution}).boolean(u"Result"));
    EXPECT_EQ(srv.scalar(u"SELECT Status FROM OIDD WHERE DocEntry = ?"_s, {withSolution}).toString(),
              server::enquiry::codes::recVoided);
}

TEST_P(EnquiryLookupsTest, BatchPurchaseAnswersLinesQuotationsInForceAndConfiguration)
{
    // DataAction=9 for one enquiry answers three datasets: the lines, the quotations in force and
    // the configuration.
    const rpc::Record r = getData(kEnquiryBusiness, {u"DataAction=9"_s, u"ResultDataset=1"_s, u"InquiryID="_s + kQuoted});
    ASSERT_TRUE(r.boolean(u"Result")) << r.text(u"Message").toStdString();
    const rpc::Table parts = dataset(r, 0), prices = dataset(r, 1), config = dataset(r, 2);
    ASSERT_EQ(parts.rows.size(), 3);
    EXPECT_EQ(cell(parts, 0, u"SerialNo"), u"1"_s);
    EXPECT_EQ(cell(parts, 0, u"CanPch"), u"1"_s);
    EXPECT_EQ(cell(parts, 0, u"PrcNum"), u"2"_s);
    EXPECT_EQ(cell(parts, 2, u"CanPch"), u"0"_s) << "a line without quotation";
    EXPECT_EQ(cell(parts, 2, u"PartName"), u"左前门饰板卡扣"_s);
    for (const char16_t* f : {u"Sele", u"DefPrcID", u"OdStat", u"ODDay", u"Price", u"OfferQty", u"QltBak", u"PriceBak",
                              u"Num", u"PurBak", u"PartNO", u"CstQlt", u"Remark"})
        EXPECT_GE(parts.fieldIndex(QStringView(f)), 0) << QString::fromUtf16(f).toStdString();
    ASSERT_EQ(prices.rows.size(), 3);
    // Read as a currency value and formatted to two decimals, so the check holds on both
    // databases.
    EXPECT_EQ(prices.rows[0].at(prices.fieldIndex(u"Price")).currency().toFixed(2), u"268.00"_s);
    EXPECT_EQ(config.rows.size(), 2);
    EXPECT_EQ(cell(config, 0, u"CfgValue"), u"前轮"_s);

    // Without the right to see prices the quotations come without them.
    const rpc::Table hidden = dataset(
        getData(kEnquiryBusiness, {u"DataAction=9"_s, u"ResultDataset=1"_s, u"InquiryID="_s + kQuoted}, clerkKey), 1);
    ASSERT_EQ(hidden.rows.size(), 3);
    // The clerk gets the same three quotation rows, but Price is null because the clerk lacks the
    // right to see prices.
    EXPECT_TRUE(hidden.rows[0].at(hidden.fieldIndex(u"Price")).isNull());

    // Unlike the preview lookup, the batch purchase refuses another company's enquiry with Result
    // false.
    EXPECT_FALSE(getData(kEnquiryBusiness, {u"DataAction=9"_s, u"ResultDataset=1"_s, u"InquiryID="_s + kQuoted}, otherKey)
                     .boolean(u"Result"));

    // The print request answers the template table; this server has no template, the client prints its own layout.
    const rpc::Table plate = dataset(getData(kEnquiryBusiness, {u"DataAction=21"_s, u"ResultDataset=1"_s}), 0);
    // The template table is answered with its FileCont column but no rows.
    EXPECT_GE(plate.fieldIndex(u"FileCont"), 0);
    EXPECT_TRUE(plate.rows.isEmpty());
}

// Instantiates every test of the suite once per database.
ORVANE_ON_BOTH_DATABASES(EnquiryLookupsTest);
