// The manual part entry and the not-found advice on a scripted server: the catalogue-name check on leaving the
// name and on saving, each refusal with its exact text, the registration under a new id per attempt, and what
// the caller reads back.

#include "enquiry/config/PartConfigRules.h"
#include "enquiry/config/PartFields.h"
#include "enquiry/config/uPartManualEnter.h"
#include "enquiry/config/uSearchInfo.h"
#include "platform/core/Guid.h"
#include "remote/uTools.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "platform/core/Vocabulary.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace partconfig;
using testsupport::ScriptedTransport;

namespace {

// Text expected first when the registration call itself fails;
// FailedRegistrationShowsBothMessagesAndARetryUsesANewId expects it before the save-failure text.
const QString kQueryError = u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s;

// Builds a DocEntry/Name table with one row per name, and every row has the same id. An empty list
// still gives both columns but no rows, which the handlers below use both for a name the catalogue
// does not know and for a registration that returns nothing.
rpc::Table parts(const QStringList& names)
{
    QList<QList<rpc::Value>> rows;
    for (const QString& n : names)
        rows.append({u"9A4F0C2D-6B1E-4F70-8D3A-000000000002"_s, n});
    return ScriptedTransport::table({u"DocEntry"_s, u"Name"_s}, rows);
}

class ManualEntryForm : public ::testing::Test {
protected:
    // Logs in, then scripts two kPartBusiness calls: number 6 answers the catalogue lookup and
    // number 3 the registration. A failed login stops the test here, because ASSERT_TRUE in SetUp
    // ends the test before its body runs.
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        net = client.net;
        // The catalogue knows "前刹车片"; every registration is echoed.
        net->on(kPartBusiness, 6, [](const remote::RpcCall& call) {
            // A row is returned only when SearchText is exactly 前刹车片, with no spaces. The
            // catalogue_name case types " 前刹车片 " and still expects a refusal, so the dialog has to
            // trim the name before it sends it.
            const ParamText p = ParamText::fromText(call.params.text(u"Params"));
            return ScriptedTransport::withTables({parts(p.value(u"SearchText") == u"前刹车片" ? QStringList{u"前刹车片"_s}
                                                                                               : QStringList{})});
        });
        net->on(kPartBusiness, 3, [](const remote::RpcCall& call) {
            const ParamText p = ParamText::fromText(call.params.text(u"Params"));
            // Echoes the Name it was sent as one row, so every registration succeeds unless a test
            // installs another handler for call 3.
            return ScriptedTransport::withTables({parts({p.value(u"Name")})});
        });
    }

    testsupport::ScriptedClient client;
    // Taken from client.net in SetUp and null until then; paramsOf and sent are read from it to
    // see what the dialog sent.
    ScriptedTransport* net = nullptr;
};

}  // namespace

TEST_F(ManualEntryForm, SavedPartIsRegisteredUnderItsNewIdAndReadBackByTheCaller)
{
    TFrmPartManualEnter dlg(client.context);
    // Typed with spaces around the name. The searched and registered names are expected trimmed,
    // while partName() is expected to give the text exactly as typed.
    dlg.edtPartName->setText(u"  左前门饰板 "_s);
    dlg.edtPartNo->setText(u"dm-01"_s);
    // Picks the used quality, so qualityCode() reads domain::codes::pqUsed; the quantity field is
    // left alone on purpose.
    dlg.rgQuality->usedButton()->click();
    dlg.mmoRemark->setPlainText(u"带卡扣\n黑色"_s);
    dlg.btnOK->click();

    // If the save did not happen, the streamed texts show the messages that stopped it.
    ASSERT_EQ(dlg.result(), TFrmPartManualEnter::kSaved) << client.ui.texts().join(u'/').toStdString();
    EXPECT_TRUE(client.ui.texts().isEmpty());
    const QList<ParamText> sent = net->paramsOf(kPartBusiness, 3);
    ASSERT_EQ(sent.size(), 1);
    // The registration must match the helper's text exactly: the same new id and the trimmed name,
    // in the helper's field order.
    EXPECT_EQ(sent[0].text(), registerManualPartParams(dlg.Cpartid, u"左前门饰板"_s).text());
    EXPECT_TRUE(guid::isGuidText(dlg.Cpartid));
    EXPECT_EQ(net->paramsOf(kPartBusiness, 6).value(0).value(u"SearchText"), u"左前门饰板"_s);

    EXPECT_EQ(dlg.partName(), u"  左前门饰板 "_s);
    EXPECT_EQ(dlg.qualityCode(), domain::codes::pqUsed);
    // The quantity was never edited, so the default "1" comes back.
    EXPECT_EQ(dlg.quantity(), u"1"_s);
    // The part number is upper-cased: "dm-01" becomes "DM-01".
    EXPECT_EQ(dlg.partNo(), u"DM-01"_s);
    // The line break typed as "\n" is handed back as "\r\n".
    EXPECT_EQ(dlg.remark(), u"带卡扣\r\n黑色"_s);
}

TEST_F(ManualEntryForm, NewPartStartsAsNewWithoutADescription)
{
    TFrmPartManualEnter dlg(client.context);
    EXPECT_EQ(dlg.qualityCode(), pqNew);
    EXPECT_EQ(dlg.remark(), QString()) << "the prompt is never a description";
    EXPECT_EQ(dlg.mmoRemark->placeholderText(), u"可以在此处录入您对这个配件的相关描述内容"_s);
    EXPECT_EQ(dlg.windowTitle(), u"手动录入配件信息"_s);
}

// Each case runs on a fresh dialog with the messages and the sent calls cleared, so it expects
// exactly one message and sees no call from an earlier case.
TEST_F(ManualEntryForm, EachRefusalShowsItsTextAndRegistersNothing)
{
    struct Case {
        const char* name;
        QString partName;
        std::function<void(TFrmPartManualEnter&)> change;
        QString message;
    };
    const Case cases[] = {
        {"blank_name", u"   "_s, {}, u"请输入配件名称。"_s},
        {"catalogue_name", u" 前刹车片 "_s, {}, u"此为标准配件名称，无需手动录入"_s},
        {"no_quality", u"左前门饰板"_s, [](TFrmPartManualEnter& d) { d.rgQuality->setCode({}); }, u"必须选择品质！"_s},
        {"quantity_not_a_number", u"左前门饰板"_s, [](TFrmPartManualEnter& d) { d.edtNum->setText(u"x"_s); },
         u"请输入正确的数字！"_s},
        {"quantity_zero", u"左前门饰板"_s, [](TFrmPartManualEnter& d) { d.edtNum->setText(u"0"_s); },
         u"数量不能小于1"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.ui.clear();
        // Without this, paramsOf would still see registrations from earlier loops, and the check
        // that nothing was registered would fail.
        net->sent.clear();
        TFrmPartManualEnter dlg(client.context);
        dlg.edtPartName->setText(c.partName);
        // Typed before the refusal so that the check below proves a refusal leaves the description
        // as it was.
        dlg.mmoRemark->setPlainText(u"先写的描述"_s);
        if (c.change)
            c.change(dlg);
        dlg.btnOK->click();
        EXPECT_EQ(client.ui.texts(), QStringList{c.message});
        EXPECT_NE(dlg.result(), TFrmPartManualEnter::kSaved);
        EXPECT_TRUE(net->paramsOf(kPartBusiness, 3).isEmpty());
        EXPECT_EQ(dlg.mmoRemark->toPlainText(), u"先写的描述"_s);
        // The OK button stays enabled after a refusal, so the user can correct the input and try
        // again.
        EXPECT_TRUE(dlg.btnOK->isEnabled());
    }
}

// The hint below the name is filled only when focus leaves the name field.
TEST_F(ManualEntryForm, LeavingTheNameShowsTheCataloguesAnswerUnderIt)
{
    TFrmPartManualEnter dlg(client.context);
    // The dialog is shown and made active so that setFocus really moves focus; focus changes in a
    // hidden or inactive window produce no focus-out event, and without one the lookup would not
    // run.
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.edtPartName->setFocus();
    dlg.edtPartName->setText(u"前刹车片"_s);
    dlg.mmoRemark->setFocus();
    // Polls rather than checking at once, because the hint text is not required to be there right
    // after the focus change.
    ASSERT_TRUE(testsupport::waitFor([&] { return !dlg.lblNameHint->text().isEmpty(); }));
    EXPECT_EQ(dlg.lblNameHint->text(), u"此为标准配件名称，无需手动录入"_s);

    // A name the catalogue does not know must clear a hint left from the name before.
    dlg.edtPartName->setFocus();
    dlg.edtPartName->setText(u"左前门饰板"_s);
    dlg.mmoRemark->setFocus();
    ASSERT_TRUE(testsupport::waitFor([&] { return dlg.lblNameHint->text().isEmpty(); }));
}

TEST_F(ManualEntryForm, FailedRegistrationShowsBothMessagesAndARetryUsesANewId)
{
    // The registration call now fails with an error.
    net->on(kPartBusiness, 3, ScriptedTransport::errorText(u"E1234"_s));
    TFrmPartManualEnter dlg(client.context);
    dlg.edtPartName->setText(u"左前门饰板"_s);
    dlg.btnOK->click();
    // A transport failure gives two messages in this order: the query error, then the save
    // failure.
    EXPECT_EQ(client.ui.texts(), (QStringList{kQueryError, u"保存失败！请稍后再尝试重新保存或者取消退出!"_s}));
    EXPECT_NE(dlg.result(), TFrmPartManualEnter::kSaved);
    // Kept so that the sent ids below can show that each attempt used a fresh id.
    const QString first = dlg.Cpartid;

    // Registered without a row (the server refused): only the save failure.
    client.ui.clear();
    // The call succeeds but returns no row. This counts as a refused registration and shows only
    // the save failure.
    net->on(kPartBusiness, 3, ScriptedTransport::withTables({parts({})}));
    dlg.btnOK->click();
    EXPECT_EQ(client.ui.texts(), QStringList{u"保存失败！请稍后再尝试重新保存或者取消退出!"_s});

    client.ui.clear();
    net->on(kPartBusiness, 3, ScriptedTransport::withTables({parts({u"左前门饰板"_s})}));
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), TFrmPartManualEnter::kSaved);
    const QList<ParamText> sent = net->paramsOf(kPartBusiness, 3);
    // Three clicks sent three registrations. Each retry has a new DocEntry, and only the id of the
    // last, successful one stays in Cpartid.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].value(u"DocEntry"), first);
    EXPECT_NE(sent[1].value(u"DocEntry"), first);
    EXPECT_NE(sent[2].value(u"DocEntry"), sent[1].value(u"DocEntry"));
    EXPECT_EQ(sent[2].value(u"DocEntry"), dlg.Cpartid);
}

TEST_F(ManualEntryForm, PartNumberKeepsOnlyAsciiAndQuantityTakesOnlyDigits)
{
    TFrmPartManualEnter dlg(client.context);
    // Pasting "ab中文12" drops the two Chinese characters and upper-cases the rest, which leaves
    // "AB12".
    QApplication::clipboard()->setText(u"ab中文12"_s);
    dlg.edtPartNo->paste();
    EXPECT_EQ(dlg.edtPartNo->text(), u"AB12"_s);

    dlg.edtNum->clear();
    // "1a2" then Return: the letter is refused, and two beeps are expected across these keys.
    QTest::keyClicks(dlg.edtNum, u"1a2"_s);
    QTest::keyClick(dlg.edtNum, Qt::Key_Return);
    EXPECT_EQ(dlg.edtNum->text(), u"12"_s);
    EXPECT_EQ(client.ui.beeps, 2);
    // After "12", only "34" fits: the field holds at most four characters, so the 5 is dropped.
    QTest::keyClicks(dlg.edtNum, u"345"_s);
    EXPECT_EQ(dlg.edtNum->text(), u"1234"_s) << "four characters at most";
}

// The not-found advice returns 1 for manual entry and 2 for searching again. reject() afterwards
// does not overwrite the 2 that is already set.
TEST_F(ManualEntryForm, NotFoundAdviceClosesWithTheUsersChoice)
{
    TFrmSearchInfo info(client.context);
    EXPECT_EQ(info.windowTitle(), u"信息提示"_s);
    EXPECT_EQ(info.findChild<QLabel*>(u"lblContact"_s)->text(), u"如有疑问，请致电青枫鹿系统客服人员：400-613-2870"_s);
    info.btnManual->click();
    EXPECT_EQ(info.result(), 1);
    info.btnSearchAgain->click();
    EXPECT_EQ(info.result(), 2);
    info.reject();
    EXPECT_EQ(info.result(), 2);
}

TEST_F(ManualEntryForm, EnterMovesFromTheNameToTheDescriptionAndFromThereToOk)
{
    TFrmPartManualEnter dlg(client.context);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    // The part number holds focus first, so the Return chain starts there and not at the name.
    ASSERT_TRUE(testsupport::waitFor([&] { return dlg.edtPartNo->hasFocus(); })) << "the part number has the focus first";

    // Each Return moves focus on: part number, then name, then description, then OK.
    QTest::keyClick(dlg.edtPartNo, Qt::Key_Return);
    EXPECT_TRUE(dlg.edtPartName->hasFocus());
    QTest::keyClicks(dlg.edtPartName, u"door"_s);
    QTest::keyClick(dlg.edtPartName, Qt::Key_Return);
    EXPECT_TRUE(dlg.mmoRemark->hasFocus());
    QTest::keyClicks(dlg.mmoRemark, u"abc"_s);
    QTest::keyClick(dlg.mmoRemark, Qt::Key_Return);
    EXPECT_TRUE(dlg.btnOK->hasFocus());
    EXPECT_EQ(dlg.mmoRemark->toPlainText(), u"abc"_s) << "Enter starts no new line";
    EXPECT_NE(dlg.result(), TFrmPartManualEnter::kSaved) << "Enter alone saves nothing";
}
