// The template and value routines against a scripted server: the exact parameter texts, the loaders' three
// outcomes, the local value store, and the c_values list rules.

#include "tests/controls/design/DesignFixture.h"

using namespace designtest;
using namespace kq;

namespace {

// Ids in GUID form for the second and third rows of batch tables. Batches refuse ids that are not
// in this form.
const QString kLine2 = QStringLiteral("0A1B2C3D-4E5F-4061-8273-94A5B6C7D8EA");
const QString kLine3 = QStringLiteral("0A1B2C3D-4E5F-4061-8273-94A5B6C7D8EB");

// Gives `count` empty quoted values joined by commas; for example, 3 gives '','',''. 0 gives an
// empty string.
QString emptyQuoted(int count)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QStringLiteral("''");
    return parts.join(QLatin1Char(','));
}

// ---- c_values ----------------------------------------------------------------------------------------------------

struct SplitCase {
    // Used as the test name suffix, so it holds only letters, digits and underscores.
    const char* name;
    QString text;
    QStringList items;
};

class ComboValuesSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ComboValuesSplit, FollowsTheDelimitedTextRules)
{
    // Each case's text must split into exactly its listed items, in order.
    EXPECT_EQ(SplitComboValues(GetParam().text), GetParam().items);
}

// Semicolons, blanks and control characters each end an unquoted item. Quotes keep a blank inside
// the item. A trailing ";" adds an empty item, while empty text gives no items.
INSTANTIATE_TEST_SUITE_P(
    Rules, ComboValuesSplit,
    ::testing::Values(
        SplitCase{"plain", QStringLiteral("红;绿;蓝"), {QStringLiteral("红"), QStringLiteral("绿"), QStringLiteral("蓝")}},
        SplitCase{"trailing_semicolon_gives_empty_last_item", QStringLiteral("可配置;"),
                  {QStringLiteral("可配置"), QString()}},
        SplitCase{"blank_splits_an_unquoted_item", QStringLiteral("前 轮;后轮"),
                  {QStringLiteral("前"), QStringLiteral("轮"), QStringLiteral("后轮")}},
        SplitCase{"quoted_item_keeps_its_blank", QStringLiteral("\"前 轮\";后轮"),
                  {QStringLiteral("前 轮"), QStringLiteral("后轮")}},
        SplitCase{"control_character_splits", QStringLiteral("a\tb"), {QStringLiteral("a"), QStringLiteral("b")}},
        SplitCase{"empty_text_gives_no_items", QString(), {}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// ---- parameter texts ---------------------------------------------------------------------------------------------

class DesignDbTest : public RemoteFixture {
protected:
    void SetUp() override
    {
        RemoteFixture::SetUp();
        panel = std::make_unique<TDesginPanel>(remote.get());
        panel->resize(400, 300);
        // PartGUID and RecordGUID are what the requests below carry as PartGuid and record ids.
        panel->PartGUID = kPart;
        panel->RecordGUID = kLine;
    }

    // A panel with an edit (info1), a combo (info3), an unbound label and a check box (info5).
    void renderSample()
    {
        MemTable tpl;
        fillTemplate(tpl, {{id(1), 8, 2, 100, 20, 1, {}, {}, {}, QStringLiteral("info1")},
                           {id(2), 8, 26, 100, 20, 2, {}, QStringLiteral("red;green"), 1, QStringLiteral("info3")},
                           {id(3), 120, 2, 60, 20, 3, QStringLiteral("颜色:"), {}, {}, {}},
                           {id(4), 8, 50, 100, 22, 5, QStringLiteral("确认"), {}, {}, QStringLiteral("info5")}});
        // LoadCtl returns 0 on success. A failed ASSERT here returns only from this helper, not
        // from the test.
        ASSERT_EQ(panel->LoadCtl(tpl, false), 0);
    }

    std::unique_ptr<TDesginPanel> panel;
};

TEST_F(DesignDbTest, SaveUserValuesSendsTheBoundControlsQuoted)
{
    renderSample();
    controlAt<TkqDesignEdit>(*panel, 0)->setText(QStringLiteral("O'Neil"));
    controlAt<TkqDesignComboBox>(*panel, 1)->setEditText(QStringLiteral("red"));
    controlAt<TkqDesignCheckBox>(*panel, 3)->setCheck(1);

    ASSERT_TRUE(SaveUserValues(*panel));
    ASSERT_EQ(net->params().size(), 1);
    // Only the bound controls are sent; the label is skipped. A quote is doubled, the check box
    // sends '1', and the PartGuid parameter carries the record id kLine, not kPart.
    EXPECT_EQ(net->params().first(), QStringLiteral("DataAction=4\r\npstr=info1='O''Neil',info3='red',info5='1'\r\n"
                                                    "PartGuid=") + kLine + QStringLiteral("\r\nResultDataset=0\r\n"));
    EXPECT_EQ(net->sent.first().params.text(u"BusinessName"), QStringLiteral("GetDesginInfo"));
}

TEST_F(DesignDbTest, SaveUserValuesReportsARefusal)
{
    renderSample();
    net->onGetData = [](const QString&) { return ScriptedTransport::refused(); };
    // A refused answer makes the save return false.
    EXPECT_FALSE(SaveUserValues(*panel));
}

TEST_F(DesignDbTest, BatchesCarryEveryRowExactly)
{
    MemTable table;
    // Three rows: kLine with info1 and info2, kLine2 with no values, and kLine3 with only info30.
    fillValues(table, {{kLine, {{1, QStringLiteral("abc")}, {2, QStringLiteral("O'Neil")}}},
                       {kLine2, {}},
                       {kLine3, {{30, QStringLiteral("末")}}}});

    ASSERT_TRUE(InsertRecordsBatch(remote.get(), table));
    ASSERT_TRUE(UpdateRecordsBatch(remote.get(), table));
    ASSERT_TRUE(LinkRecordsBatch(remote.get(), table));
    const QStringList sent = net->params();
    ASSERT_EQ(sent.size(), 3);

    // Each ValuesInfoN holds the quoted record id followed by 30 values. Row 1 is abc, O''Neil and
    // 28 empty values; row 2 is 30 empty values; row 3 is 29 empty values, then '末'.
    const QString insert = QStringLiteral("DataAction=14\r\ndataCount=3\r\n")
                           + QStringLiteral("ValuesInfo1='") + kLine + QStringLiteral("','abc','O''Neil',")
                           + emptyQuoted(28) + QStringLiteral("\r\n") + QStringLiteral("ValuesInfo2='") + kLine2
                           + QStringLiteral("',") + emptyQuoted(30) + QStringLiteral("\r\n")
                           + QStringLiteral("ValuesInfo3='") + kLine3 + QStringLiteral("',") + emptyQuoted(29)
                           + QStringLiteral(",'末'\r\nResultDataset=0\r\n");
    EXPECT_EQ(sent[0], insert);

    QStringList first{QStringLiteral("info1='abc'"), QStringLiteral("info2='O''Neil'")};
    for (int n = 3; n <= 30; ++n)
        first << QStringLiteral("info%1=''").arg(n);
    // Each row is written as info1..info30 assignments, followed by RECORDGUIDn on its own line.
    EXPECT_TRUE(sent[1].startsWith(QStringLiteral("DataAction=15\r\ndataCount=3\r\nValuesInfo1=") + first.join(u',')
                                   + QStringLiteral("\r\nRECORDGUID1=") + kLine + QStringLiteral("\r\nValuesInfo2=")))
        << sent[1].toStdString();
    EXPECT_TRUE(sent[1].endsWith(QStringLiteral("info30='末'\r\nRECORDGUID3=") + kLine3
                                 + QStringLiteral("\r\nResultDataset=0\r\n")));
    // No blank appears anywhere, not even between assignments.
    EXPECT_FALSE(sent[1].contains(u' '));

    // Linking sends only the ids: each row's RecordGuidN is paired with kPart as PartGuidN.
    EXPECT_EQ(sent[2], QStringLiteral("DataAction=16\r\ndataCount=3\r\n") + QStringLiteral("RecordGuid1=") + kLine
                           + QStringLiteral("\r\nPartGuid1=") + kPart + QStringLiteral("\r\nRecordGuid2=") + kLine2
                           + QStringLiteral("\r\nPartGuid2=") + kPart + QStringLiteral("\r\nRecordGuid3=") + kLine3
                           + QStringLiteral("\r\nPartGuid3=") + kPart + QStringLiteral("\r\nResultDataset=0\r\n"));
}

TEST_F(DesignDbTest, AnEmptyTableSendsNothing)
{
    MemTable table;
    CreateRecordValuesTable(table);
    // With no rows, each batch succeeds without any request.
    EXPECT_TRUE(InsertRecordsBatch(remote.get(), table));
    EXPECT_TRUE(UpdateRecordsBatch(remote.get(), table));
    EXPECT_TRUE(LinkRecordsBatch(remote.get(), table));
    EXPECT_TRUE(net->params().isEmpty());
}

TEST_F(DesignDbTest, ABatchWithAnIdThatIsNoGuidIsNotSent)
{
    MemTable table;
    fillValues(table, {{kLine, {}}, {QStringLiteral("x' OR '1'='1"), {}}});
    // The second id is not in GUID form, so the whole batch fails before sending, even though the
    // first row is fine.
    EXPECT_FALSE(InsertRecordsBatch(remote.get(), table));
    EXPECT_FALSE(LinkRecordsBatch(remote.get(), table));
    EXPECT_TRUE(net->params().isEmpty());
}

TEST_F(DesignDbTest, LineBreaksInAValueTravelAsCharacter11)
{
    MemTable tpl;
    fillTemplate(tpl, {{id(1), 8, 2, 200, 60, 4, {}, {}, {}, QStringLiteral("info2")}});
    panel->LoadCtl(tpl, false);
    // A memo (type 4) bound to info2, holding both line break kinds and a text that looks like a
    // parameter line.
    controlAt<TkqDesignMemo>(*panel, 0)->setPlainText(QStringLiteral("一\n二\r\nDataAction=5"));
    ASSERT_TRUE(SaveUserValues(*panel));

    MemTable table;
    fillValues(table, {{kLine, {{2, QStringLiteral("a\r\nb\nc")}}}});
    ASSERT_TRUE(UpdateRecordsBatch(remote.get(), table));

    const QStringList sent = net->params();
    ASSERT_EQ(sent.size(), 2);
    const QString vt(QChar(11));
    EXPECT_TRUE(sent[0].contains(QStringLiteral("pstr=info2='一") + vt + QStringLiteral("二") + vt
                                 + QStringLiteral("DataAction=5'\r\n")));
    // Both break kinds become character 11. The text therefore has only its own four
    // CRLF-terminated lines, and the value's "DataAction=5" stays inside pstr.
    EXPECT_EQ(sent[0].count(QStringLiteral("\r\n")), 4);
    EXPECT_TRUE(sent[1].contains(QStringLiteral("info2='a") + vt + QStringLiteral("b") + vt + QStringLiteral("c'")));
}

// ---- loaders -----------------------------------------------------------------------------------------------------

TEST_F(DesignDbTest, PartTemplateRendersAndClosesTheTable)
{
    net->onGetData = [](const QString&) {
        return ScriptedTransport::withTable(
            templateTable({{id(1), 8, 2, 100, 20, 1, {}, {}, {}, QStringLiteral("info1")},
                           {id(2), 8, 26, 100, 22, 5, QStringLiteral("确认"), {}, {}, QStringLiteral("info2")}}));
    };
    MemTable table;
    panel->setShowLine(true);
    EXPECT_EQ(LoadPartTemplate(table, *panel), TTemplateLoad::Rendered);
    // A part template is asked for with DataAction=1 and the part id.
    EXPECT_EQ(net->params().first(),
              QStringLiteral("DataAction=1\r\nPartGuid=") + kPart + QStringLiteral("\r\nResultDataset=1\r\n"));
    EXPECT_EQ(panel->controlCount(), 2);
    // The grid lines are switched off for filling in, and the table is closed after rendering.
    EXPECT_FALSE(panel->ShowLine());
    EXPECT_FALSE(table.active());
    // Rendered for filling in: the check box is the one control that cannot be changed.
    EXPECT_TRUE(controlAt<TkqDesignEdit>(*panel, 0)->isEnabled());
    EXPECT_FALSE(controlAt<TkqDesignCheckBox>(*panel, 1)->isEnabled());
}

TEST_F(DesignDbTest, RecordTemplateAsksForTheLineAndPassesCheckEnabled)
{
    net->onGetData = [](const QString&) {
        return ScriptedTransport::withTable(
            templateTable({{id(4), 8, 50, 100, 22, 5, QStringLiteral("确认"), {}, {}, QStringLiteral("info5")}}));
    };
    MemTable table;
    EXPECT_EQ(LoadRecordTemplate(table, *panel, true), TTemplateLoad::Rendered);
    EXPECT_EQ(net->params().first(),
              QStringLiteral("DataAction=17\r\nPartGuid=") + kLine + QStringLiteral("\r\nResultDataset=1\r\n"));
    EXPECT_TRUE(controlAt<TkqDesignCheckBox>(*panel, 0)->isEnabled());
}

struct LoaderCase {
    // Becomes the test name suffix.
    const char* name;
    // Answers every request of the case.
    std::function<remote::RpcOutcome(const QString&)> answer;
    TTemplateLoad templateResult;
    TValuesLoad valuesResult;
};

class LoaderOutcome : public DesignDbTest, public ::testing::WithParamInterface<LoaderCase> {};

TEST_P(LoaderOutcome, LeavesTheTableAsItWasAndTellsFailureFromNone)
{
    renderSample();
    MemTable table;
    fillValues(table, {{kLine2, {{1, QStringLiteral("另一条记录")}}}});
    controlAt<TkqDesignEdit>(*panel, 0)->setText(QStringLiteral("typed"));
    net->onGetData = GetParam().answer;

    // No rows gives NoValues, while a refusal or a missing dataset gives Failed. In every case,
    // the typed text and the table's one row of another record stay as they were.
    EXPECT_EQ(LoadRecordValues(table, *panel), GetParam().valuesResult);
    // Neither the table's old row nor anything else reaches the controls.
    EXPECT_EQ(controlAt<TkqDesignEdit>(*panel, 0)->text(), QStringLiteral("typed"));
    ASSERT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.value(0, u"RecordGUID").toString(), kLine2);

    EXPECT_EQ(LoadPartTemplate(table, *panel), GetParam().templateResult);
    // The four controls rendered by renderSample are gone after a part template load in all three
    // outcomes.
    EXPECT_EQ(panel->controlCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LoaderOutcome,
    ::testing::Values(
        LoaderCase{"no_rows", [](const QString&) { return ScriptedTransport::withTable(templateTable({})); },
                   TTemplateLoad::NoTemplate, TValuesLoad::NoValues},
        LoaderCase{"refused", [](const QString&) { return ScriptedTransport::refused(); }, TTemplateLoad::Failed,
                   TValuesLoad::Failed},
        LoaderCase{"no_dataset", [](const QString&) { return ScriptedTransport::ok(); }, TTemplateLoad::Failed,
                   TValuesLoad::Failed}),
    [](const ::testing::TestParamInfo<LoaderCase>& info) { return std::string(info.param.name); });

TEST_F(DesignDbTest, NoSaveAfterAFailedValueLoad)
{
    renderSample();
    MemTable table;
    net->onGetData = [](const QString&) { return ScriptedTransport::refused(); };
    ASSERT_EQ(LoadRecordValues(table, *panel), TValuesLoad::Failed);
    // From here on, only the requests made after the failed load are logged.
    net->onGetData = {};
    net->sent.clear();
    EXPECT_FALSE(SaveUserValues(*panel));
    EXPECT_TRUE(net->params().isEmpty());
    // Nor is the blank panel kept for the enquiry's update batch, which would send it over the stored values.
    MemTable changed;
    fillValues(changed, {{kLine, {{1, QStringLiteral("stored")}}}});
    // StoreRecordValues is refused too: the row of kLine keeps "stored".
    EXPECT_FALSE(StoreRecordValues(changed, *panel));
    ASSERT_EQ(changed.recordCount(), 1);
    EXPECT_EQ(changed.value(0, u"info1").toString(), QStringLiteral("stored"));

    // A fresh load that works allows saving again.
    rpc::Table values;
    values.fields = {{QStringLiteral("PartGuid"), FieldType::Guid, 36}, {QStringLiteral("RecordGUID"), FieldType::Guid, 36},
                     {QStringLiteral("info1"), FieldType::String, 50}};
    values.rows = {{kPart, kLine, QStringLiteral("已存")}};
    net->onGetData = [&](const QString&) { return ScriptedTransport::withTable(values); };
    // A load that returns kLine's row fills the edit and lifts the block. The save and the store
    // both work again, and the store writes "已存" over "stored".
    ASSERT_EQ(LoadRecordValues(table, *panel), TValuesLoad::Loaded);
    EXPECT_EQ(controlAt<TkqDesignEdit>(*panel, 0)->text(), QStringLiteral("已存"));
    net->onGetData = {};
    EXPECT_TRUE(SaveUserValues(*panel));
    EXPECT_TRUE(StoreRecordValues(changed, *panel));
    EXPECT_EQ(changed.value(0, u"info1").toString(), QStringLiteral("已存"));
}

TEST_F(DesignDbTest, APanelClosedWhileItsTemplateLoadsIsLeftAlone)
{
    // The call waits with the window live: its form may close before the answer comes.
    TDesginPanel* closing = panel.release();
    net->onGetData = [&](const QString&) {
        delete closing;
        return ScriptedTransport::withTable(templateTable({{id(1), 8, 2, 100, 20, 1, {}, {}, {}, QStringLiteral("info1")}}));
    };
    MemTable table;
    EXPECT_EQ(LoadPartTemplate(table, *closing), TTemplateLoad::Failed);
}

TEST_F(DesignDbTest, ATableGoneWhileItsTemplateLoadsIsLeftAlone)
{
    // The table is deleted while its request is waiting. The load fails, and no control is added
    // to the panel.
    auto* table = new MemTable;
    net->onGetData = [&](const QString&) {
        delete table;
        return ScriptedTransport::withTable(templateTable({{id(1), 8, 2, 100, 20, 1, {}, {}, {}, QStringLiteral("info1")}}));
    };
    EXPECT_EQ(LoadPartTemplate(*table, *panel), TTemplateLoad::Failed);
    EXPECT_EQ(panel->controlCount(), 0);
}

TEST_F(DesignDbTest, ARecordWithoutIdLoadsNothingAndAsksNothing)
{
    renderSample();
    // With no record id, neither loader sends a request, and both report none rather than failure.
    panel->RecordGUID.clear();
    MemTable table;
    EXPECT_EQ(LoadRecordValues(table, *panel), TValuesLoad::NoValues);
    EXPECT_EQ(LoadRecordTemplate(table, *panel, false), TTemplateLoad::NoTemplate);
    EXPECT_TRUE(net->params().isEmpty());
}

TEST_F(DesignDbTest, ConfirmStateReadsTheFirstRow)
{
    const QString inquiry = QStringLiteral("5D0C1E2F-3A4B-4C5D-8E6F-708192A3B4C5");
    rpc::Table t;
    t.fields = {{QStringLiteral("CfgCnfrm"), FieldType::Boolean, 0}};
    net->onGetData = [&](const QString&) { return ScriptedTransport::withTable(t); };
    // A dataset without rows reads as false. One row with true reads as true. A refused answer
    // gives no value at all.
    EXPECT_EQ(LoadConfirmState(remote.get(), inquiry, kLine), std::optional<bool>(false));
    t.rows = {{true}};
    EXPECT_EQ(LoadConfirmState(remote.get(), inquiry, kLine), std::optional<bool>(true));
    // The parameters come in this order: ResultDataset before InquiryID and DocEntry.
    EXPECT_EQ(net->params().first(), QStringLiteral("DataAction=18\r\nResultDataset=1\r\nInquiryID=") + inquiry
                                         + QStringLiteral("\r\nDocEntry=") + kLine + QStringLiteral("\r\n"));
    net->onGetData = [](const QString&) { return ScriptedTransport::refused(); };
    EXPECT_EQ(LoadConfirmState(remote.get(), inquiry, kLine), std::nullopt);
}

// ---- the local value table ---------------------------------------------------------------------------------------

TEST_F(DesignDbTest, StoreRecordValuesReplacesEveryValueOfTheRow)
{
    renderSample();
    MemTable table;
    fillValues(table, {{kLine2, {{1, QStringLiteral("别动")}}},
                       {kLine, {{1, QStringLiteral("old")}, {2, QStringLiteral("unbound now")}, {30, QStringLiteral("z")}}}});
    controlAt<TkqDesignEdit>(*panel, 0)->setText(QStringLiteral("new"));
    controlAt<TkqDesignComboBox>(*panel, 1)->setEditText(QStringLiteral("green"));

    // kLine's row is rewritten as a whole. The edit and combo give "new" and "green", the
    // unchecked box gives "0", and info2 and info30, which no control binds now, become empty.
    // kLine2's row is not touched.
    ASSERT_TRUE(StoreRecordValues(table, *panel));
    ASSERT_EQ(table.recordCount(), 2);
    const int row = table.findRow({QStringLiteral("RecordGUID")}, {kLine});
    ASSERT_GE(row, 0);
    EXPECT_EQ(table.value(row, u"info1").toString(), QStringLiteral("new"));
    EXPECT_EQ(table.value(row, u"info3").toString(), QStringLiteral("green"));
    EXPECT_EQ(table.value(row, u"info5").toString(), QStringLiteral("0"));
    EXPECT_EQ(table.value(row, u"info2").toString(), QString());
    EXPECT_EQ(table.value(row, u"info30").toString(), QString());
    EXPECT_EQ(table.value(table.findRow({QStringLiteral("RecordGUID")}, {kLine2}), u"info1").toString(),
              QStringLiteral("别动"));

    // A record without a row gets one, with both ids.
    panel->RecordGUID = kLine3;
    // A record with no row gets one added, with PartGuid kPart and the current control values.
    ASSERT_TRUE(StoreRecordValues(table, *panel));
    const int added = table.findRow({QStringLiteral("RecordGUID")}, {kLine3});
    ASSERT_GE(added, 0);
    EXPECT_EQ(table.value(added, u"PartGuid").toString(), kPart);
    EXPECT_EQ(table.value(added, u"info1").toString(), QStringLiteral("new"));
}

TEST_F(DesignDbTest, AnIdFieldIsNeverABinding)
{
    MemTable tpl;
    fillTemplate(tpl, {{id(1), 8, 2, 100, 20, 1, {}, {}, {}, QStringLiteral("RecordGUID")},
                       {id(2), 8, 26, 100, 20, 1, {}, {}, {}, QStringLiteral("INFO7")}});
    panel->LoadCtl(tpl, false);
    controlAt<TkqDesignEdit>(*panel, 0)->setText(QStringLiteral("hijack"));
    controlAt<TkqDesignEdit>(*panel, 1)->setText(QStringLiteral("seven"));
    MemTable table;
    // The binding named RecordGUID writes nothing, so the row keeps kLine. INFO7 fills info7
    // regardless of case.
    ASSERT_TRUE(StoreRecordValues(table, *panel));
    EXPECT_EQ(table.value(0, u"RecordGUID").toString(), kLine);
    EXPECT_EQ(table.value(0, u"info7").toString(), QStringLiteral("seven"));
}

TEST_F(DesignDbTest, ShowRecordValuesMatchesTheIdExactly)
{
    renderSample();
    MemTable table;
    fillValues(table, {{kLine.toLower(), {{1, QStringLiteral("lower")}}}});
    // The id is compared with case: a lower-case copy matches nothing, so false is returned and
    // the edit stays empty.
    EXPECT_FALSE(ShowRecordValues(table, *panel));
    EXPECT_EQ(controlAt<TkqDesignEdit>(*panel, 0)->text(), QString());

    fillValues(table, {{kLine2, {{1, QStringLiteral("other")}}}, {kLine, {{1, QStringLiteral("mine")}, {5, QStringLiteral("2")}}}});
    EXPECT_TRUE(ShowRecordValues(table, *panel));
    EXPECT_EQ(controlAt<TkqDesignEdit>(*panel, 0)->text(), QStringLiteral("mine"));
    // info5's "2" puts the check box in state 2.
    EXPECT_EQ(controlAt<TkqDesignCheckBox>(*panel, 3)->Check(), 2);
}

}  // namespace
