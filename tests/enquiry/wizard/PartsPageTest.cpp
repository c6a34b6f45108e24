// Page 2 of the enquiry wizard driven offscreen on a scripted server: name suggestions (the exact match chosen,
// nonsense and failures ignored, an overtaken answer dropped), the catalogue search and its tiles, the keyword
// report once per part and search, the configuration dialog and the manual entry adding lines, and removing and
// clearing lines.

#include "controls/design/kqDesign.Design.h"
#include "enquiry/config/PartConfigRules.h"
#include "enquiry/config/uPartConfigSel.h"
#include "enquiry/config/uPartManualEnter.h"
#include "enquiry/config/uSearchInfo.h"
#include "enquiry/wizard/PartTiles.h"
#include "enquiry/wizard/uEnquiryGuideParts.h"
#include "platform/core/Guid.h"
#include "remote/uTools.h"
#include "tests/enquiry/wizard/WizardTables.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace guideparts;
using guide::CatalogueTile;
using guide::PartTile;
using testsupport::ScriptedTransport;
using wizardtest::kRecDeleted;
using wizardtest::kRecLive;

namespace {

// kPagePads and kDisc are the ids of the two rows every catalogue search answers with in SetUp.
// kPagePads is also the id that the exact suggestion carries, which is why a line holding it marks
// catalogue tile 0 as chosen.
const QString kPagePads = u"9A4F0C2D-6B1E-4F70-8D3A-000000000002"_s;
const QString kDisc = u"9A4F0C2D-6B1E-4F70-8D3A-000000000005"_s;
// This is the id of a line already saved before the page opens, put in through t.addSavedLine.
// Tests look it up afterwards to check that removing a saved line keeps its row and only marks it
// deleted.
const QString kSavedLine = u"0A1B2C3D-4E5F-4061-8273-94A5B6C7D801"_s;

// A suggestion service with fixed answers; `during` runs while a question waits (the user typing on).
class FakeSuggestions : public IAutocomplete {
public:
    // Maps each asked text to the raw JSON answer for it. A text with no entry gets the empty
    // string that QHash::value returns by default.
    QHash<QString, QString> answers;
    // Every text asked, in order. Tests compare its size before and after to prove that a key
    // press caused no new question.
    QStringList asked;
    // Runs at most once. GetResult moves it out and clears it before calling it, so a setText
    // inside the hook that asks again does not run the hook a second time.
    std::function<void(const QString&)> during;
    bool fail = false;

    QString GetData(int) override { return {}; }
    CompositeType GetDataUsingDataContract(const CompositeType& c) override { return c; }
    // The order of steps is record, check the page size, run the one-shot hook, then throw or
    // answer. Because the hook runs before this call returns, a newer question started inside it
    // is answered first, and the older answer arrives late.
    QString GetResult(const QString& text, int pageSize) override
    {
        asked << text;
        EXPECT_EQ(pageSize, 10);
        if (during) {
            auto run = std::move(during);
            during = nullptr;
            run(text);
        }
        if (fail)
            throw autocomplete::AutocompleteError(u"refused"_s);
        return answers.value(text);
    }
};

// Builds the table that catalogue search call 2 answers with: one row per (id, name) with AddNum
// 0. An empty list gives the columns with no rows, which is the nothing-found case.
rpc::Table catalogue(const QList<std::pair<QString, QString>>& parts)
{
    QList<QList<rpc::Value>> rows;
    for (const auto& [id, name] : parts)
        rows.append({id, name, 0});
    return ScriptedTransport::table({u"DocEntry"_s, u"Name"_s, u"AddNum"_s}, rows);
}

class PartsPage : public ::testing::Test {
protected:
    // The service exists only after the page invokes the factory, so tests call suggest() or
    // ShowPartSuggestions before touching `service`.
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        net = client.net;
        // Every catalogue search answers these two rows in this order, so catalogue tile 0 is the
        // pads and tile 1 is the disc.
        net->on(kPartBusiness, 2, ScriptedTransport::withTables({catalogue({{kPagePads, u"前刹车片"_s}, {kDisc, u"前刹车盘"_s}})}));
        page = std::make_unique<GuidePartsPage>(client.context);
        page->setTables(t.parts());
        // The factory stores a non-owning pointer to each service it creates in `service`. The
        // page's source owns the object.
        auto source = std::make_unique<SuggestionSource>([this] {
            auto s = std::make_unique<FakeSuggestions>();
            service = s.get();
            return s;
        });
        page->setSuggestionSource(std::move(source));
        // The fixed size makes the result-area height check and the screenshot repeatable.
        page->resize(994, 480);
        page->show();
        // The configuration dialog is taken as the user left it (quality and quantity as preset); the manual
        // entry and the not-found advice are cancelled unless a test says otherwise.
        client.ui.dialogHandler = [this](QDialog* d) -> int {
            if (auto* cfg = qobject_cast<TFrmPartConfigSel*>(d)) {
                configCaptions << cfg->windowTitle();
                if (!acceptConfig)
                    return partconfig::kModalCancel;
                // An edit keeps the line's existing id, so the same row changes. A new line gets a
                // fresh GUID.
                const QString id = cfg->ConfigAction == taEdit ? cfg->CEqyPartID : guid::newGuidString();
                if (!quality.isEmpty())
                    cfg->CCstQlt = quality;
                cfg->pnl()->RecordGUID = id;
                partconfig::AppendTempPart(cfg->kbmtblTempPart, {id, cfg->CPartID, cfg->CPartName, cfg->CNum, {}, {},
                                                                 quality.isEmpty() ? cfg->CCstQlt : quality});
                return partconfig::kModalOk;
            }
            if (manual)
                return manual(d);
            return 2;
        };
    }

    void suggest()
    {
        page->ShowPartSuggestions(page->edtSearchPart->text());  // makes the service
    }

    // Counts the keyword reports, which are call 5 on kPartBusiness. Each report carries DocEntry
    // and KeyName.
    int reports() const { return int(net->paramsOf(kPartBusiness, 5).size()); }

    testsupport::ScriptedClient client;
    ScriptedTransport* net = nullptr;
    wizardtest::Tables t;
    std::unique_ptr<GuidePartsPage> page;
    FakeSuggestions* service = nullptr;
    // Window titles of every configuration dialog opened, in order.
    QStringList configCaptions;
    // When false, the handler cancels the configuration dialog.
    bool acceptConfig = true;
    // When empty, the dialog's preset quality is kept. Otherwise this value replaces it, for
    // example pqUsed to get a green tile.
    QString quality;
    // Handles every dialog other than the configuration one. When unset, such dialogs get 2.
    std::function<int(QDialog*)> manual;
};

TEST_F(PartsPage, AnExactSuggestionIsChosenAndEnterConfiguresItWithoutASearch)
{
    // This call only creates the service so answers can be scripted. Nothing is set for "x".
    page->ShowPartSuggestions(u"x"_s);
    service->answers[u"前刹车片"_s] =
        uR"([{"Name":"前刹车片","DocEntry":"9A4F0C2D-6B1E-4F70-8D3A-000000000002"},{"Name":"前刹车片\"套装\"","DocEntry":"D2"}])"_s;
    // Setting the text asks the service. The first name equals the text exactly, so it is
    // preselected (FSelID, FSearchKey) while both rows stay listed and FSearchCount is 2.
    page->edtSearchPart->setText(u"前刹车片"_s);
    ASSERT_TRUE(page->ListViewName->isVisible());
    EXPECT_EQ(page->ListViewName->topLevelItemCount(), 2);
    EXPECT_EQ(page->ListViewName->topLevelItem(1)->text(0), u"前刹车片\"套装\""_s);  // escapes read as JSON
    // The catalogue id is kept in the row but not shown.
    EXPECT_EQ(page->ListViewName->topLevelItem(0)->text(2), kPagePads);
    // The id column must take no visible room. Its cell either has an empty rect or lies outside
    // the viewport.
    const QRect idCell = page->ListViewName->visualItemRect(page->ListViewName->topLevelItem(0))
                             .intersected(page->ListViewName->visualRect(
                                 page->ListViewName->model()->index(0, 2)));
    EXPECT_TRUE(idCell.isEmpty() || !page->ListViewName->viewport()->rect().intersects(idCell));
    EXPECT_TRUE(page->ListViewName->isColumnHidden(2));
    EXPECT_EQ(page->FSelID, kPagePads);
    EXPECT_EQ(page->FSearchKey, u"前刹车片"_s);
    EXPECT_EQ(page->FSearchCount, 2);

    // With an exact selection, Return opens the configuration dialog directly. No catalogue search
    // (call 2) is sent, and one keyword report goes out with the chosen id and the typed text as
    // KeyName.
    QTest::keyClick(page->edtSearchPart, Qt::Key_Return);
    EXPECT_FALSE(page->ListViewName->isVisible());
    EXPECT_EQ(configCaptions, QStringList{u"前刹车片 配置表"_s});
    EXPECT_TRUE(net->paramsOf(kPartBusiness, 2).isEmpty());
    ASSERT_EQ(page->partTiles().size(), 1);
    EXPECT_EQ(page->partTiles()[0]->lblNo->text(), u"1"_s);
    EXPECT_EQ(page->partTiles()[0]->lblQuality->text(), u"品质:新件"_s);
    // With the preset quality the tile stays white. The tests that use pqUsed expect a green one.
    EXPECT_FALSE(page->partTiles()[0]->green());
    EXPECT_EQ(page->lblListNum->text(), u"1"_s);
    EXPECT_TRUE(page->edtSearchPart->text().isEmpty());
    // The custom information of the new line went into the value table under its id.
    EXPECT_EQ(t.userData.recordCount(), 1);
    EXPECT_EQ(t.userData.value(0, u"RecordGUID").toString(), page->partTiles()[0]->lineId());
    const QList<ParamText> sent = net->paramsOf(kPartBusiness, 5);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value(u"DocEntry"), kPagePads);
    EXPECT_EQ(sent[0].value(u"KeyName"), u"前刹车片"_s);
}

TEST_F(PartsPage, UpAndDownChooseWithoutAskingAgain)
{
    suggest();
    service->answers[u"刹"_s] = uR"([{"Name":"前刹车片","DocEntry":"A"},{"Name":"后刹车片","DocEntry":"B"}])"_s;
    page->edtSearchPart->setText(u"刹"_s);
    // "刹" matches no name exactly, so nothing is preselected.
    EXPECT_TRUE(page->FSelID.isEmpty());
    const int asked = int(service->asked.size());
    QTest::keyClick(page->edtSearchPart, Qt::Key_Up);  // nothing selected: nothing happens
    EXPECT_TRUE(page->FSelID.isEmpty());
    QTest::keyClick(page->edtSearchPart, Qt::Key_Down);
    QTest::keyClick(page->edtSearchPart, Qt::Key_Down);
    QTest::keyClick(page->edtSearchPart, Qt::Key_Down);  // on the last one: stays
    EXPECT_EQ(page->FSelID, u"B"_s);
    EXPECT_EQ(page->edtSearchPart->text(), u"后刹车片"_s);
    QTest::keyClick(page->edtSearchPart, Qt::Key_Up);
    EXPECT_EQ(page->FSelName, u"前刹车片"_s);
    // 4 is the length of "前刹车片": the cursor ends after the text that was put in.
    EXPECT_EQ(page->edtSearchPart->cursorPosition(), 4);
    // The arrow keys rewrite the edit text, yet the asked count is unchanged, so those text
    // changes ask nothing.
    EXPECT_EQ(int(service->asked.size()), asked);
}

TEST_F(PartsPage, BlankNonsenseAndFailingAnswersChangeNothingAndShowNothing)
{
    suggest();
    service->answers[u"刹"_s] = uR"([{"Name":"前刹车片","DocEntry":"A"}])"_s;
    page->edtSearchPart->setText(u"刹"_s);
    ASSERT_EQ(page->ListViewName->topLevelItemCount(), 1);
    // The answers run in this order: whitespace, a truncated JSON object, then a thrown error.
    // Each one must leave the first list and show no message box.
    service->answers[u"刹车"_s] = u"   "_s;
    page->edtSearchPart->setText(u"刹车"_s);
    service->answers[u"刹车片"_s] = u"{\"Name\":"_s;
    page->edtSearchPart->setText(u"刹车片"_s);
    service->fail = true;
    page->edtSearchPart->setText(u"刹车片x"_s);
    EXPECT_EQ(page->ListViewName->topLevelItemCount(), 1);
    EXPECT_EQ(page->ListViewName->topLevelItem(0)->text(0), u"前刹车片"_s);
    EXPECT_TRUE(client.ui.messages.isEmpty());
    // An empty list hides the suggestions.
    service->fail = false;
    // Valid JSON with no entries hides the list and resets FSearchCount to 0.
    service->answers[u"z"_s] = u"[]"_s;
    page->edtSearchPart->setText(u"z"_s);
    EXPECT_FALSE(page->ListViewName->isVisible());
    EXPECT_EQ(page->FSearchCount, 0);
}

TEST_F(PartsPage, AnAnswerOvertakenByANewerQuestionIsDropped)
{
    suggest();
    service->answers[u"前"_s] = uR"([{"Name":"前大灯","DocEntry":"OLD"}])"_s;
    service->answers[u"前刹"_s] = uR"([{"Name":"前刹车片","DocEntry":"NEW"}])"_s;
    // While "前" waits, the user types on: "前刹" is asked and answered first.
    service->during = [this](const QString&) { page->edtSearchPart->setText(u"前刹"_s); };
    page->edtSearchPart->setText(u"前"_s);
    ASSERT_EQ(page->ListViewName->topLevelItemCount(), 1);
    EXPECT_EQ(page->ListViewName->topLevelItem(0)->text(2), u"NEW"_s);
    EXPECT_EQ(page->FSearchKey, u"前刹"_s);
}

TEST_F(PartsPage, CatalogueSearchSendsItsWordsAndColoursPartsAlreadyChosen)
{
    // The saved line already holds kPagePads, so the first catalogue tile must come up chosen and
    // coloured.
    t.addSavedLine(kSavedLine, 1, kPagePads, u"前刹车片"_s, pqNew);
    // With empty text the page shows a prompt and sends no search.
    page->btnSearchPartClick();
    EXPECT_EQ(client.ui.lastText(), u"请输入要查找的配件名称。"_s);
    EXPECT_TRUE(net->paramsOf(kPartBusiness, 2).isEmpty());

    page->edtSearchPart->setText(u"前 刹车"_s);
    page->btnSearchPartClick();
    const QList<ParamText> sent = net->paramsOf(kPartBusiness, 2);
    ASSERT_EQ(sent.size(), 1);
    // The request text must equal what searchParams builds for the same words, inner space
    // included.
    EXPECT_EQ(sent[0].text(), searchParams(u"前 刹车"_s).text());
    const QList<CatalogueTile*> tiles = page->catalogueTiles();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_TRUE(tiles[0]->chosen());
    EXPECT_EQ(tiles[0]->palette().color(QPalette::Window), QColor(0x44, 0xB6, 0xDE));
    EXPECT_FALSE(tiles[1]->chosen());
    EXPECT_EQ(tiles[1]->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(page->FSearchKey, u"前 刹车"_s);
    // The expected height is derived from 2 tiles and the column count that the viewport width
    // allows, using the page's own helpers.
    EXPECT_EQ(page->flwpnlPart2->height(), resultAreaHeight(2, resultColumns(page->sbxPart->viewport()->width())));
}

TEST_F(PartsPage, NothingFoundOffersTheManualEntry)
{
    // From here on the catalogue search answers with no rows.
    net->on(kPartBusiness, 2, ScriptedTransport::withTables({catalogue({})}));
    QStringList run;
    // Records the class of each dialog in order. The advice dialog answers kManualEntry, which
    // must open the manual entry; cancelling that adds no line.
    manual = [&](QDialog* d) {
        run << QString::fromLatin1(d->metaObject()->className());
        return qobject_cast<TFrmSearchInfo*>(d) ? TFrmSearchInfo::kManualEntry : TFrmPartManualEnter::kCancelled;
    };
    page->edtSearchPart->setText(u"不存在的件"_s);
    page->btnSearchPartClick();
    EXPECT_EQ(run, (QStringList{u"TFrmSearchInfo"_s, u"TFrmPartManualEnter"_s}));
    EXPECT_TRUE(page->partTiles().isEmpty());
    EXPECT_TRUE(page->btnManualEnter->isEnabled());
}

TEST_F(PartsPage, TheKeywordIsReportedOncePerPartAndSearchAlsoWhenTheDialogWasCancelled)
{
    page->edtSearchPart->setText(u"刹车"_s);
    page->btnSearchPartClick();
    // Sequence: a cancelled click still reports once, a second click on the same part does not
    // report again, and another part reports once more (2). A fresh search resets this, so tile 0
    // reports again (3).
    acceptConfig = false;
    page->CatalogueTileClick(page->catalogueTiles()[0]);
    EXPECT_EQ(reports(), 1);
    EXPECT_TRUE(page->partTiles().isEmpty());
    acceptConfig = true;
    page->CatalogueTileClick(page->catalogueTiles()[0]);
    page->CatalogueTileClick(page->catalogueTiles()[1]);
    EXPECT_EQ(reports(), 2);
    EXPECT_EQ(page->partTiles().size(), 2);
    EXPECT_TRUE(page->catalogueTiles()[0]->chosen());
    // A new search reports again.
    page->edtSearchPart->setText(u"刹车"_s);
    page->btnSearchPartClick();
    page->CatalogueTileClick(page->catalogueTiles()[0]);
    EXPECT_EQ(reports(), 3);
    EXPECT_EQ(net->paramsOf(kPartBusiness, 5).last().value(u"KeyName"), u"刹车"_s);
}

TEST_F(PartsPage, AFailedKeywordReportIsToldAndThePartStays)
{
    // Keyword reports are refused. The page shows a message, but the line is still added, and the
    // failed report still counts as done for this part and search.
    net->on(kPartBusiness, 5, ScriptedTransport::refused(u"no"_s));
    page->edtSearchPart->setText(u"刹车"_s);
    page->btnSearchPartClick();
    page->CatalogueTileClick(page->catalogueTiles()[0]);
    EXPECT_EQ(client.ui.lastText(), u"更新数据失败，请联系青枫鹿：400-613-2870"_s);
    EXPECT_EQ(page->partTiles().size(), 1);
    page->CatalogueTileClick(page->catalogueTiles()[0]);
    EXPECT_EQ(reports(), 1);
}

TEST_F(PartsPage, RemovingKeepsSavedLinesAsDeletedAndFreesTheCatalogueTileWithTheLastLiveLine)
{
    t.addSavedLine(kSavedLine, 1, kPagePads, u"前刹车片"_s, pqNew);
    page->showLoadedLines();
    page->edtSearchPart->setText(u"刹车"_s);
    page->btnSearchPartClick();
    quality = pqUsed;
    page->CatalogueTileClick(page->catalogueTiles()[0]);  // a second line of the pads, green
    ASSERT_EQ(page->partTiles().size(), 2);
    PartTile* added = page->partTiles()[1];
    EXPECT_TRUE(added->green());
    EXPECT_EQ(added->lblNo->text(), u"2"_s);
    EXPECT_EQ(added->palette().color(QPalette::Window), QColor(0xC0, 0xDC, 0xC0));

    // Answering No to the confirmation removes nothing.
    client.ui.answers = {ui::No};
    page->DeleteSelectedPart(page->partTiles()[0]);
    EXPECT_EQ(client.ui.lastText(), u"是否确定删除 前刹车片 的信息？"_s);
    EXPECT_EQ(client.ui.messages.last().caption, u"提示"_s);
    EXPECT_EQ(page->partTiles().size(), 2);

    // This time the saved line goes. Its row stays in t.lines with the deleted status, while the
    // tile stays chosen because the added line still holds the pads.
    page->DeleteSelectedPart(page->partTiles()[0]);
    EXPECT_EQ(page->partTiles().size(), 1);
    EXPECT_EQ(page->lblListNum->text(), u"1"_s);
    EXPECT_EQ(lineOf(t.lines, lineRow(t.lines, kSavedLine)).Status, kRecDeleted);
    EXPECT_TRUE(page->catalogueTiles()[0]->chosen());  // the new line still holds the pads

    const QString addedId = added->lineId();
    page->DeleteSelectedPart(added);
    // A line added in this session leaves the table entirely. With no live pads line left, the
    // catalogue tile is freed.
    EXPECT_EQ(lineRow(t.lines, addedId), -1);
    EXPECT_FALSE(page->catalogueTiles()[0]->chosen());
    EXPECT_EQ(page->FListNum, 0);

    // The next line continues the numbers.
    page->CatalogueTileClick(page->catalogueTiles()[1]);
    // FListNum counts live lines and dropped to 0, yet numbering goes on from the highest number
    // used, so the next line is 3.
    EXPECT_EQ(page->partTiles()[0]->lblNo->text(), u"3"_s);
}

TEST_F(PartsPage, ClearingAsksOnceAndRemovesEveryTile)
{
    // With no lines there is no confirmation question.
    page->btnClearAllClick();
    EXPECT_TRUE(client.ui.messages.isEmpty());  // nothing to clear
    t.addSavedLine(kSavedLine, 1, kPagePads, u"前刹车片"_s, pqNew);
    page->showLoadedLines();
    page->edtSearchPart->setText(u"刹车"_s);
    page->btnSearchPartClick();
    page->CatalogueTileClick(page->catalogueTiles()[1]);
    page->btnClearAllClick();
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages[0].text, u"是否确定清空当前已经添加的配件信息？"_s);
    EXPECT_TRUE(page->partTiles().isEmpty());
    EXPECT_EQ(liveLineCount(t.lines), 0);
    // The session's disc line is removed outright. The saved line stays as deleted, leaving one
    // record and no live ones.
    EXPECT_EQ(t.lines.recordCount(), 1);  // the saved line, as deleted
}

TEST_F(PartsPage, EditingALineChangesItsQualityTextAndItsValueTableFollowsTheTileColour)
{
    // A saved line with pqUsed quality shows as a green tile.
    t.addSavedLine(kSavedLine, 1, kPagePads, u"前刹车片"_s, pqUsed);
    page->showLoadedLines();
    PartTile* tile = page->partTiles()[0];
    ASSERT_TRUE(tile->green());
    quality = pqNew;
    // The handler keeps the line's id and sets pqNew. The line's quality and label follow, its
    // custom values go to userDataUpdate rather than userData, and no serial number is taken.
    page->EditSelectedPart(tile);
    EXPECT_EQ(configCaptions, QStringList{u"前刹车片 配置表"_s});
    EXPECT_EQ(tile->lblQuality->text(), u"品质：新件"_s);
    EXPECT_EQ(lineOf(t.lines, 0).CstQlt, pqNew);
    EXPECT_EQ(t.userDataUpdate.recordCount(), 1);
    EXPECT_EQ(t.userData.recordCount(), 0);
    EXPECT_EQ(t.maxSerialNo, 1);
    EXPECT_TRUE(tile->isEnabled());
}

TEST_F(PartsPage, AManualPartIsAWhiteLineOfTypeOne)
{
    // This handler fills the id and name and saves. Any other dialog gets 2.
    manual = [](QDialog* d) {
        auto* dlg = qobject_cast<TFrmPartManualEnter*>(d);
        if (!dlg)
            return 2;
        dlg->Cpartid = u"7E57AB1E-0000-4000-8000-000000000001"_s;
        dlg->edtPartName->setText(u"左前门饰板"_s);
        return TFrmPartManualEnter::kSaved;
    };
    page->edtSearchPart->setText(u"左前门"_s);
    page->btnManualEnterClick();
    ASSERT_EQ(page->partTiles().size(), 1);
    EXPECT_FALSE(page->partTiles()[0]->green());
    const LineView line = lineOf(t.lines, 0);
    // PartType 1 marks a manually entered line. It gets no configuration row.
    EXPECT_EQ(line.PartType, 1);
    EXPECT_EQ(line.Name, u"左前门饰板"_s);
    EXPECT_EQ(line.KQPartID, u"7E57AB1E-0000-4000-8000-000000000001"_s);
    EXPECT_EQ(line.Status, kRecLive);
    EXPECT_TRUE(page->edtSearchPart->text().isEmpty());
    EXPECT_EQ(t.config.recordCount(), 0);
}

TEST_F(PartsPage, HelpOpensTheHelpPageAndTellsMore)
{
    // Must open one URL with the help page path and show the further-help text.
    page->btnButton1Click();
    ASSERT_EQ(client.ui.urls.size(), 1);
    EXPECT_EQ(client.ui.urls[0].path(), u"/Page/Help.aspx"_s);
    EXPECT_EQ(client.ui.lastText(),
              u"操作说明正在不断完善中。如需了解更多详情，请致电青枫鹿系统客服人员：400-613-2870。"_s);
}

TEST_F(PartsPage, Screenshot)
{
    // State for the screenshot: the saved pads line with pqNew, the disc added from the catalogue
    // with pqUsed, and the vehicle caption set.
    t.addSavedLine(kSavedLine, 1, kPagePads, u"前刹车片"_s, pqNew);
    page->showLoadedLines();
    page->edtSearchPart->setText(u"刹车"_s);
    page->btnSearchPartClick();
    quality = pqUsed;
    page->CatalogueTileClick(page->catalogueTiles()[1]);
    page->lblCarTypeName->setText(u"澄驰 速驰 2012款 1.6L 手动"_s);
    EXPECT_TRUE(testsupport::saveScreenshot(page.get(), u"enquiry-guide-parts"_s));
    // The saved line and the one the catalogue added, each with its quality, the search results and the vehicle.
    EXPECT_THAT(testsupport::shownTexts(page.get()),
                ::testing::IsSupersetOf({u"已添加配件列表"_s, u"前刹车片"_s, u"品质:新件"_s, u"前刹车盘"_s, u"品质:旧件"_s,
                                         u"配件查询结果"_s, u"澄驰 速驰 2012款 1.6L 手动"_s}));
}

}  // namespace
