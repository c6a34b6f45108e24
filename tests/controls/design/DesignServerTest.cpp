// "GetDesginInfo" end to end: the client's routines against the real server on a loopback port, and the server's
// strict reading of the SQL-shaped value texts.

#include "tests/controls/design/DesignFixture.h"

#include "server/Registry.h"
#include "server/areas/DesignArea.h"
#include "server/areas/DesignParams.h"
#include "tests/support/ServerFixture.h"
#include "platform/core/Vocabulary.h"

using namespace designtest;
using namespace kq;
using namespace Qt::StringLiterals;

namespace {

// kLine1 and kServerLine2 belong to the customer's company, and kForeignLine to the other
// account's. kUnsavedLine never gets an OIPD row, so it stands for a line the enquiry has not
// stored.
const QString& kPlatformCorp = domain::codes::corpPlatform;
const QString kDemoPart = server::kDemoDesignPart;
const QString kInquiry = u"5D0C1E2F-3A4B-4C5D-8E6F-708192A3B4C5"_s;
const QString kLine1 = u"0A1B2C3D-4E5F-4061-8273-94A5B6C7D801"_s;
const QString kServerLine2 = u"0A1B2C3D-4E5F-4061-8273-94A5B6C7D802"_s;
const QString kForeignLine = u"0A1B2C3D-4E5F-4061-8273-94A5B6C7D8FF"_s;
const QString kUnsavedLine = u"0A1B2C3D-4E5F-4061-8273-94A5B6C7D800"_s;

// The enquiry lines as the enquiry area keeps them, for servers built without that area.
void registerAreas(server::Registry& r)
{
    // Each registration is skipped when the table already exists, so a server that has the area is
    // not given it twice. The OIPD table carries the company, enquiry, part and confirmation flag
    // that the ownership and confirm-state tests rely on.
    if (!r.table(u"DesignTemplates"))
        server::registerDesignArea(r);
    if (!r.table(u"OIPD"))
        r.addTable({u"OIPD"_s,
                    {{u"DocEntry"_s, FieldType::Guid, 36},
                     {u"CorpGUID"_s, FieldType::Guid, 36},
                     {u"InquiryID"_s, FieldType::Guid, 36},
                     {u"KQPartID"_s, FieldType::Guid, 36},
                     {u"CfgCnfrm"_s, FieldType::Boolean, 0}},
                    u"DocEntry"_s,
                    u"CorpGUID"_s,
                    {}});
}

class DesignServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With demo on, the server holds the demo part's template. Every test counts on its nine
        // DesignTemplates rows.
        srv.options().demo = true;
        srv.options().registerAreas = &registerAreas;
        ASSERT_TRUE(srv.start());
        customer = srv.addAccount(u"3100000009"_s, u"wang"_s, u"pw-Wang1"_s);
        other = srv.addAccount(u"3100000008"_s, u"zhao"_s, u"pw-Zhao1"_s);
        // Two lines for the customer and one for the other company. The test then logs in as the
        // customer, so the foreign line is never the caller's own.
        addLine(kLine1, customer.corpGuid);
        addLine(kServerLine2, customer.corpGuid);
        addLine(kForeignLine, other.corpGuid);
        connectAs(customer);
    }

    void addLine(const QString& line, const QString& corp, bool confirmed = false)
    {
        // The flag is written as 1 or 0 into CfgCnfrm. LoadConfirmState reads the line's state
        // from this row.
        srv.exec(u"INSERT INTO OIPD (DocEntry, CorpGUID, InquiryID, KQPartID, CfgCnfrm) VALUES (?, ?, ?, ?, ?)"_s,
                 {line, corp, kInquiry, kDemoPart, confirmed ? 1 : 0});
    }

    void connectAs(const testsupport::ServerFixture::Account& account)
    {
        remote::RemoteSettings settings;
        settings.host = srv.host();
        settings.port = quint16(srv.port());
        // The old client is destroyed before the new one is built. The context is then pointed at
        // the new instance, so nothing keeps using the replaced session.
        remoteAccess.reset();
        remoteAccess = std::make_unique<TdmRemoteAccess>(
            context, std::make_unique<remote::HttpRpcTransport>(settings),
            std::make_unique<remote::TcpConnectivityProbe>(settings.host, settings.port), settings);
        context.setServices(ui);
        context.setRemote(*remoteAccess);
        ASSERT_TRUE(remoteAccess->UserLoginOperate(account.corpAccount, account.userAccount, account.password));
    }

    std::unique_ptr<TDesginPanel> newPanel(const QString& record)
    {
        // The panel has no parent and is owned by the returned unique_ptr. It is tied to the demo
        // part and to the given enquiry line.
        auto panel = std::make_unique<TDesginPanel>(remoteAccess.get());
        panel->resize(420, 170);
        panel->PartGUID = kDemoPart;
        panel->RecordGUID = record;
        return panel;
    }

    QString stored(const QString& record, int field)
    {
        // valueColumn maps a field number to its column, for example 1 to info1. One DesignValues
        // row per RecordGUID is assumed.
        return srv.scalar(u"SELECT "_s + server::design::valueColumn(field)
                              + u" FROM DesignValues WHERE RecordGUID = ?"_s,
                          {record})
            .toString();
    }

    int valueRows() { return srv.count(u"DesignValues"_s); }

    // Skips the client routines and sends the Params text unchanged, using the live session key.
    // The server's parser therefore sees exactly the text a case supplies.
    rpc::Record rawGetData(const QString& params)
    {
        const QString key = remoteAccess->SessionKey();
        const rpc::Reply reply = srv.call(u"/$Business"_s, u"GetData"_s,
                                          {{u"BusinessName"_s, u"GetDesginInfo"_s}, {u"Params"_s, params},
                                           {u"SessionKey"_s, key}});
        return reply.result.record();
    }

    testsupport::ServerFixture srv;
    testsupport::FakeUiServices ui;
    AppContext context;
    std::unique_ptr<TdmRemoteAccess> remoteAccess;
    testsupport::ServerFixture::Account customer;
    testsupport::ServerFixture::Account other;
};

// Demo template: label, list-only combo (info1), label, editable combo (info2), label, edit (info3),
// check box (info4), label, memo (info5).
void fillIn(TDesginPanel& panel, const QString& where, const QString& material, const QString& mileage,
            const QString& note)
{
    // Indexes follow the demo template order. The list-only combo is set through showValue, so the
    // value must be one of its entries. The editable combo takes any text through setEditText.
    controlAt<TkqDesignComboBox>(panel, 1)->showValue(where);
    controlAt<TkqDesignComboBox>(panel, 3)->setEditText(material);
    controlAt<TkqDesignEdit>(panel, 5)->setText(mileage);
    controlAt<TkqDesignMemo>(panel, 8)->setPlainText(note);
}

TEST_F(DesignServerTest, ValuesRoundTripInBatchesAndReload)
{
    MemTable tpl;
    MemTable newRows;
    const QString note = u"左前'异响'\n需要原厂"_s;
    {
        // The panel exists only inside this block. The stored rows in newRows outlive it and are
        // sent after it is gone.
        auto panel = newPanel(kLine1);
        ASSERT_EQ(LoadPartTemplate(tpl, *panel), TTemplateLoad::Rendered);
        ASSERT_EQ(panel->controlCount(), 9);
        fillIn(*panel, u"后轮"_s, u"陶瓷"_s, u"12000"_s, note);
        ASSERT_TRUE(StoreRecordValues(newRows, *panel));
        // The same filled panel is pointed at the second line. The next store therefore appends a
        // second row, which is why valueRows() is 2 afterwards.
        panel->RecordGUID = kServerLine2;
        fillIn(*panel, u"前轮"_s, u"不限"_s, u"800"_s, QString());
        ASSERT_TRUE(StoreRecordValues(newRows, *panel));
    }
    // The enquiry's save: insert, then link, for the new rows.
    ASSERT_TRUE(InsertRecordsBatch(remoteAccess.get(), newRows));
    ASSERT_TRUE(LinkRecordsBatch(remoteAccess.get(), newRows));
    EXPECT_EQ(valueRows(), 2);
    EXPECT_EQ(stored(kLine1, 1), u"后轮"_s);
    EXPECT_EQ(stored(kLine1, 5), note);
    EXPECT_EQ(stored(kServerLine2, 3), u"800"_s);
    // The part comes from the panel's PartGUID, not from the values. Every stored row is tied to
    // the demo part.
    EXPECT_EQ(srv.scalar(u"SELECT PartGuid FROM DesignValues WHERE RecordGUID = ?"_s, {kLine1}).toString(), kDemoPart);
    // Linking gave each line its own copy of the layout.
    EXPECT_EQ(srv.count(u"DesignLineTemplates"_s, u"LineGUID = ?"_s, {kLine1}), 9);

    // An edit of line 1 goes as an update.
    MemTable changed;
    {
        auto panel = newPanel(kLine1);
        // The line's own layout copy, made by linking, is loaded before the values, so the values
        // have controls to fill.
        ASSERT_EQ(LoadRecordTemplate(tpl, *panel, false), TTemplateLoad::Rendered);
        ASSERT_EQ(LoadRecordValues(tpl, *panel), TValuesLoad::Loaded);
        EXPECT_EQ(controlAt<TkqDesignComboBox>(*panel, 1)->currentText(), u"后轮"_s);
        controlAt<TkqDesignEdit>(*panel, 5)->setText(u"15000"_s);
        ASSERT_TRUE(StoreRecordValues(changed, *panel));
    }
    // Only the mileage changed. The memo still holds the loaded note, so the update writes the
    // note back unchanged.
    ASSERT_TRUE(UpdateRecordsBatch(remoteAccess.get(), changed));
    EXPECT_EQ(stored(kLine1, 3), u"15000"_s);
    EXPECT_EQ(stored(kLine1, 5), note);

    // A later redesign of the part does not change how the line is shown.
    srv.exec(u"DELETE FROM DesignTemplates WHERE PartGUID = ? AND c_type = 4"_s, {kDemoPart});

    auto panel = newPanel(kLine1);
    ASSERT_EQ(LoadRecordTemplate(tpl, *panel, false), TTemplateLoad::Rendered);
    ASSERT_EQ(LoadRecordValues(tpl, *panel), TValuesLoad::Loaded);
    ASSERT_EQ(panel->controlCount(), 9);
    EXPECT_EQ(controlAt<TkqDesignComboBox>(*panel, 1)->currentText(), u"后轮"_s);
    EXPECT_EQ(controlAt<TkqDesignComboBox>(*panel, 3)->currentText(), u"陶瓷"_s);
    EXPECT_EQ(controlAt<TkqDesignEdit>(*panel, 5)->text(), u"15000"_s);
    EXPECT_EQ(controlAt<TkqDesignMemo>(*panel, 8)->toPlainText(), note);

    // The confirmation form saves at once.
    controlAt<TkqDesignMemo>(*panel, 8)->setPlainText(u"改为副厂"_s);
    // Writes directly, with no batch or table in between. The mileage from the earlier update
    // stays.
    ASSERT_TRUE(SaveUserValues(*panel));
    EXPECT_EQ(stored(kLine1, 5), u"改为副厂"_s);
    EXPECT_EQ(stored(kLine1, 3), u"15000"_s);
}

TEST_F(DesignServerTest, AQuoteAndALineBreakAreStoredExactlyAndHarmlessly)
{
    MemTable tpl;
    MemTable rows;
    auto panel = newPanel(kLine1);
    ASSERT_EQ(LoadPartTemplate(tpl, *panel), TTemplateLoad::Rendered);
    // The text mixes quotes, a CR LF and parameter-like lines. "it's" also puts a single quote in
    // the combo. Both must come back as plain stored text.
    const QString hostile = u"x',info1='p'\r\nDataAction=5\nCtlID=1"_s;
    fillIn(*panel, u"前轮"_s, u"it's"_s, u"0"_s, hostile);
    ASSERT_TRUE(StoreRecordValues(rows, *panel));
    ASSERT_TRUE(InsertRecordsBatch(remoteAccess.get(), rows));

    // CR LF reaches the memo as a line break; the text itself is kept exactly.
    const QString expected = u"x',info1='p'\nDataAction=5\nCtlID=1"_s;
    EXPECT_EQ(stored(kLine1, 5), expected);
    EXPECT_EQ(stored(kLine1, 1), u"前轮"_s);
    EXPECT_EQ(stored(kLine1, 2), u"it's"_s);
    // An unchanged template count shows that none of the quoted text acted on other tables.
    EXPECT_EQ(srv.count(u"DesignTemplates"_s), 9);

    ASSERT_TRUE(SaveUserValues(*panel));
    EXPECT_EQ(stored(kLine1, 5), expected);
    EXPECT_EQ(stored(kLine1, 1), u"前轮"_s);
    EXPECT_EQ(srv.count(u"DesignTemplates"_s), 9);
}

TEST_F(DesignServerTest, OnlyThePlatformDeletesTemplateControls)
{
    const QString control = u"3C5A7E10-2B4D-4F61-8A93-B0C1D2E3F402"_s;
    // The customer's company is not the platform's, so the server refuses and the template keeps
    // its nine rows.
    EXPECT_FALSE(DeleteDesignCtl(remoteAccess.get(), control));
    EXPECT_EQ(srv.count(u"DesignTemplates"_s), 9);

    // Design mode on a customer's panel: the refused control stays where it is.
    MemTable tpl;
    auto panel = newPanel(kLine1);
    ASSERT_EQ(LoadPartTemplate(tpl, *panel), TTemplateLoad::Rendered);
    panel->BeginDesgin();
    panel->SelAll();
    panel->DeleteCtl();
    // Pending deletions are flushed before counting, so any control the panel had dropped would
    // already be gone.
    flushDeletes();
    EXPECT_EQ(panel->controlCount(), 9);
    EXPECT_EQ(srv.count(u"DesignTemplates"_s), 9);

    // A designer of the platform's company (the demo's).
    ASSERT_EQ(srv.scalar(u"SELECT CorpAccount FROM Corps WHERE CorpGUID = ?"_s, {kPlatformCorp}).toString(),
              u"3100000000"_s);
    connectAs(srv.addAccount(u"3100000000"_s, u"designer"_s, u"pw-Design1"_s));
    EXPECT_TRUE(DeleteDesignCtl(remoteAccess.get(), control));
    EXPECT_EQ(srv.count(u"DesignTemplates"_s), 8);
    EXPECT_EQ(srv.count(u"DesignTemplates"_s, u"GUID = ?"_s, {control}), 0);
}

TEST_F(DesignServerTest, AnotherCompanysLineIsRefused)
{
    MemTable rows;
    fillValues(rows, {{kLine1, {{1, u"mine"_s}}}, {kForeignLine, {{1, u"theirs"_s}}}});
    // The batch mixes the caller's line with a foreign one. Every kind of batch is refused as a
    // whole.
    EXPECT_FALSE(InsertRecordsBatch(remoteAccess.get(), rows));
    EXPECT_FALSE(UpdateRecordsBatch(remoteAccess.get(), rows));
    EXPECT_FALSE(LinkRecordsBatch(remoteAccess.get(), rows));
    EXPECT_EQ(valueRows(), 0);  // all or nothing: not even the caller's own line

    // A row planted directly for the other company. Every read below must fail, and the final
    // check proves the planted value is still there.
    srv.exec(u"INSERT INTO DesignValues (RecordGUID, CorpGUID, PartGuid, info1) VALUES (?, ?, ?, 'secret')"_s,
             {kForeignLine, other.corpGuid, kDemoPart});
    MemTable tpl;
    auto panel = newPanel(kForeignLine);
    EXPECT_EQ(LoadRecordValues(tpl, *panel), TValuesLoad::Failed);
    EXPECT_EQ(LoadRecordTemplate(tpl, *panel, false), TTemplateLoad::Failed);
    EXPECT_EQ(LoadConfirmState(remoteAccess.get(), kInquiry, kForeignLine), std::nullopt);
    // The state is set by hand so that the save runs with the panel marked as loaded. The refusal
    // must then come from the server.
    panel->setValuesState(TDesginPanel::ValuesState::Loaded);
    EXPECT_FALSE(SaveUserValues(*panel));
    EXPECT_EQ(stored(kForeignLine, 1), u"secret"_s);
}

TEST_F(DesignServerTest, ALineNotSavedYetHasNothingAndTakesNothing)
{
    MemTable tpl;
    auto panel = newPanel(kUnsavedLine);
    // With no OIPD row and no stored values, the loads report NoValues and NoTemplate rather than
    // Failed, and the save stores nothing.
    EXPECT_EQ(LoadRecordValues(tpl, *panel), TValuesLoad::NoValues);
    EXPECT_EQ(LoadRecordTemplate(tpl, *panel, false), TTemplateLoad::NoTemplate);
    EXPECT_FALSE(SaveUserValues(*panel));
    EXPECT_EQ(valueRows(), 0);
}

TEST_F(DesignServerTest, ARepeatedInsertStoresTheRowOnce)
{
    MemTable rows;
    fillValues(rows, {{kLine1, {{1, u"前轮"_s}}}});
    ASSERT_TRUE(InsertRecordsBatch(remoteAccess.get(), rows));
    // Edits the single row in place, then sends it again. The server keeps one row holding the
    // later value.
    rows.first();
    rows.setValue(u"info1", u"后轮"_s);
    rows.post();
    ASSERT_TRUE(InsertRecordsBatch(remoteAccess.get(), rows));
    EXPECT_EQ(valueRows(), 1);
    EXPECT_EQ(stored(kLine1, 1), u"后轮"_s);
}

TEST_F(DesignServerTest, ConfirmStateComesFromTheLine)
{
    const QString confirmed = u"0A1B2C3D-4E5F-4061-8273-94A5B6C7D8C1"_s;
    addLine(confirmed, customer.corpGuid, true);
    EXPECT_EQ(LoadConfirmState(remoteAccess.get(), kInquiry, confirmed), std::optional<bool>(true));
    EXPECT_EQ(LoadConfirmState(remoteAccess.get(), kInquiry, kLine1), std::optional<bool>(false));
    // A line with no OIPD row reads as not confirmed (false). The foreign line, by contrast, gives
    // nullopt.
    EXPECT_EQ(LoadConfirmState(remoteAccess.get(), kInquiry, kUnsavedLine), std::optional<bool>(false));
}

// ---- hostile parameter texts -------------------------------------------------------------------------------------

QString quotedRow(const QString& id, int values = 30)
{
    // The id is wrapped in quotes as given, without doubling inner quotes. The id_not_a_guid case
    // therefore writes its own doubled quotes. With the default of 30 the row has 31 items, for
    // example values=2 gives 'id','',''.
    QStringList parts{u"'"_s + id + u"'"_s};
    for (int i = 0; i < values; ++i)
        parts << u"''"_s;
    return parts.join(u',');
}

struct HostileCase {
    const char* name;
    QString params;
};

class HostileValues : public DesignServerTest, public ::testing::WithParamInterface<HostileCase> {};

// Every case must fail with the format-error message prefix. It must also leave no value rows and
// all nine template rows.
TEST_P(HostileValues, AreRefusedAndStoreNothing)
{
    const rpc::Record reply = rawGetData(GetParam().params);
    EXPECT_FALSE(reply.boolean(u"Result"));
    EXPECT_TRUE(reply.text(u"Message").startsWith(u"参数格式错误："_s)) << reply.text(u"Message").toStdString();
    EXPECT_EQ(valueRows(), 0);
    EXPECT_EQ(srv.count(u"DesignTemplates"_s), 9);
}

// Each text is CR LF separated lines of name=value. The cases break one rule apiece: a bare value,
// 29 values instead of 30, trailing text after a literal, a non-GUID id, a declared count that
// disagrees with the rows given, unknown or repeated field names, info31, extra text after a
// record id, a blank after a comma, an unterminated quote, a non-GUID part, zero rows and a
// non-GUID part id.
INSTANTIATE_TEST_SUITE_P(
    Texts, HostileValues,
    ::testing::Values(
        HostileCase{"unquoted_value", u"DataAction=14\r\ndataCount=1\r\nValuesInfo1='"_s + kLine1
                                          + u"',1,'','','','','','','','','','','','','','','','','','','','','','','','','','','','',''\r\n"_s},
        HostileCase{"too_few_values", u"DataAction=14\r\ndataCount=1\r\nValuesInfo1="_s + quotedRow(kLine1, 29) + u"\r\n"_s},
        HostileCase{"text_after_a_literal", u"DataAction=14\r\ndataCount=1\r\nValuesInfo1="_s + quotedRow(kLine1)
                                                + u");DELETE FROM DesignTemplates;--\r\n"_s},
        HostileCase{"id_not_a_guid", u"DataAction=14\r\ndataCount=1\r\nValuesInfo1="_s
                                         + quotedRow(u"x'' OR ''1''=''1"_s) + u"\r\n"_s},
        HostileCase{"index_beyond_count", u"DataAction=14\r\ndataCount=1\r\nValuesInfo1="_s + quotedRow(kLine1)
                                              + u"\r\nValuesInfo2="_s + quotedRow(kServerLine2) + u"\r\n"_s},
        HostileCase{"missing_row", u"DataAction=14\r\ndataCount=2\r\nValuesInfo1="_s + quotedRow(kLine1) + u"\r\n"_s},
        HostileCase{"unknown_field", u"DataAction=15\r\ndataCount=1\r\nValuesInfo1=info1='a',RecordGUID='x'\r\nRECORDGUID1="_s
                                         + kLine1 + u"\r\n"_s},
        HostileCase{"field_beyond_30", u"DataAction=15\r\ndataCount=1\r\nValuesInfo1=info31='a'\r\nRECORDGUID1="_s + kLine1
                                           + u"\r\n"_s},
        HostileCase{"field_twice", u"DataAction=15\r\ndataCount=1\r\nValuesInfo1=info1='a',INFO1='b'\r\nRECORDGUID1="_s
                                       + kLine1 + u"\r\n"_s},
        HostileCase{"record_id_with_sql", u"DataAction=15\r\ndataCount=1\r\nValuesInfo1=info1='a'\r\nRECORDGUID1="_s
                                              + kLine1 + u"' OR '1'='1\r\n"_s},
        HostileCase{"blank_after_comma", u"DataAction=4\r\npstr=info1='a', info2='b'\r\nPartGuid="_s + kLine1 + u"\r\n"_s},
        HostileCase{"unterminated_quote", u"DataAction=4\r\npstr=info1='a\r\nPartGuid="_s + kLine1 + u"\r\n"_s},
        HostileCase{"link_part_not_a_guid", u"DataAction=16\r\ndataCount=1\r\nRecordGuid1="_s + kLine1
                                                + u"\r\nPartGuid1=1;DROP TABLE DesignValues\r\n"_s},
        HostileCase{"zero_rows", u"DataAction=16\r\ndataCount=0\r\n"_s},
        HostileCase{"part_id_not_a_guid", u"DataAction=1\r\nPartGuid=' OR 1=1 --\r\n"_s}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// ---- the parser itself -------------------------------------------------------------------------------------------

TEST(DesignParams, QuotedListsAndAssignments)
{
    using server::design::parseAssignments;
    using server::design::parseQuotedList;
    // A doubled quote inside a literal stands for one quote. An empty literal yields a null
    // QString.
    EXPECT_EQ(parseQuotedList(u"'a','it''s',''"), QStringList({u"a"_s, u"it's"_s, QString()}));
    // A vertical tab inside a literal is turned into a line break.
    EXPECT_EQ(parseQuotedList(u"'一\x0b二'"), QStringList({u"一\n二"_s}));
    EXPECT_EQ(parseQuotedList(u"'a,b'"), QStringList({u"a,b"_s}));
    // Rejected in turn: empty text, a trailing comma, a blank before a comma, a bare word, text
    // after a closing quote and an unterminated quote.
    for (const char16_t* bad : {u"", u"'a',", u"'a' ,'b'", u"a", u"'a'b", u"'a"})
        EXPECT_EQ(parseQuotedList(QStringView(bad)), std::nullopt) << QString::fromUtf16(bad).toStdString();

    // Names match case-insensitively and are keyed by their number. Values are unescaped as in
    // quoted lists.
    const auto map = parseAssignments(u"info3='red',INFO5='1',info30='x''y'");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->value(3), u"red"_s);
    EXPECT_EQ(map->value(5), u"1"_s);
    EXPECT_EQ(map->value(30), u"x'y"_s);
    // Unlike parseQuotedList, empty text is accepted here and gives an empty map.
    EXPECT_EQ(parseAssignments(u"")->size(), 0);
    // Rejected in turn: index 0, a leading zero, index 31, an unquoted value, a trailing comma, a
    // non-info name, a blank before '=' and ';' as separator.
    for (const char16_t* bad : {u"info0='a'", u"info01='a'", u"info31='a'", u"info3=red", u"info3='a',", u"PartGuid='a'",
                                u"info3 ='a'", u"info3='a';info4='b'"})
        EXPECT_EQ(parseAssignments(QStringView(bad)), std::nullopt) << QString::fromUtf16(bad).toStdString();
}

}  // namespace
