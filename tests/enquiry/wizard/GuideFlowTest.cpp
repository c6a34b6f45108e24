// The wizard's page logic as tables: start pages of the entry modes, the moves of every button, the buttons
// each page shows, what the first showing starts, and the close rule.

#include "enquiry/wizard/GuideFlow.h"

#include <gtest/gtest.h>

#include <functional>

using namespace guide;

namespace {

// Exercises GuideFlow, the wizard's page state machine, without widgets. Entry cases check each
// mode's starting page, header and one-shot first activation. Walk cases drive one GuideFlow
// through a list of transition lambdas, checking after each step whether it applied and where page
// and header stand. Further tables fix each page's buttons and caption, and the last test checks
// closeDecision across typing, saving, failure and success. Within a walk the steps depend on
// their order, since a refused step must leave page and header exactly as the previous step left
// them.
struct EntryCase {
    const char* name;
    EntryMode mode;
    Page page;
    Header header;
    bool edits;
    Activation activation;
};

class GuideEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(GuideEntry, StartsOnItsPageAndStartsWhatItsFirstShowingNeeds)
{
    const EntryCase& c = GetParam();
    GuideFlow flow(c.mode);
    EXPECT_EQ(flow.page(), c.page);
    EXPECT_EQ(flow.header(), c.header);
    EXPECT_EQ(flow.editsSaved(), c.edits);
    // releasesLockOnClose is expected to equal editsSaved in each mode: true for AddParts, Copy
    // and SubmitSaved, false for New and NewForVehicle.
    EXPECT_EQ(flow.releasesLockOnClose(), c.edits);
    // The table's shorter Activation lists leave the remaining fields value-initialised, so New
    // expects only its first flag set and SubmitSaved only its third.
    EXPECT_EQ(flow.firstActivation(), c.activation);
    // Only the first showing starts anything.
    EXPECT_EQ(flow.firstActivation(), Activation{});
}

// Each case's name becomes the test suffix through the lambda. The parts page opens at 40 in three
// modes, but NewForVehicle's title differs from the one AddParts and Copy share. SubmitSaved
// starts on Progress with 0 and an empty title, which stays until a submission starts, as the
// SubmitMode walk shows.
INSTANTIATE_TEST_SUITE_P(
    Modes, GuideEntry,
    ::testing::Values(
        EntryCase{"New", EntryMode::New, Page::Vehicle, {0, QStringLiteral("查找车辆")}, false, {true, false, false}},
        EntryCase{"NewForVehicle", EntryMode::NewForVehicle, Page::Parts, {40, QStringLiteral("添加配件到询价列表中")},
                  false, {false, false, false, true}},
        EntryCase{"AddParts", EntryMode::AddParts, Page::Parts, {40, QStringLiteral("选择配件")}, true,
                  {false, true, false, true}},
        EntryCase{"Copy", EntryMode::Copy, Page::Parts, {40, QStringLiteral("选择配件")}, true,
                  {false, true, false, true}},
        EntryCase{"SubmitSaved", EntryMode::SubmitSaved, Page::Progress, {0, QString()}, true,
                  {false, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// A walk through the wizard: each step, whether it applied, and the page and header after it.
struct Step {
    const char* what;
    // Performs one transition on the shared flow and returns whether it applied.
    std::function<bool(GuideFlow&)> run;
    bool applies;
    Page page;
    Header header;
};

struct WalkCase {
    const char* name;
    EntryMode mode;
    std::vector<Step> steps;
};

class GuideWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(GuideWalk, MovesAsTheButtonsSay)
{
    const WalkCase& c = GetParam();
    GuideFlow flow(c.mode);
    // All steps share one flow, so each expectation also covers the effect of every earlier step;
    // SCOPED_TRACE tags any failure with the step's what text.
    for (const Step& s : c.steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.run(flow), s.applies);
        EXPECT_EQ(flow.page(), s.page);
        EXPECT_EQ(flow.header(), s.header);
    }
}

// Expected headers pair a progress number with a title: 0 search, 40 parts, 60 preview, 67
// conditions, 80 for a draft save and 83 for a submission. Success is 100, with a title that
// differs for a finished draft or copy (kDone) and for a submission (kSubmitted).
const Header kParts40{40, QStringLiteral("添加配件到询价列表中")};
const Header kChoose40{40, QStringLiteral("选择配件")};
const Header kPreview{60, QStringLiteral("询价单预览")};
const Header kConditions{67, QStringLiteral("设定限定条件")};
const Header kDraftSaving{80, QStringLiteral("正在保存询价单")};
const Header kSubmitting{83, QStringLiteral("正在递交")};
const Header kDone{100, QStringLiteral("操作完成")};
const Header kSubmitted{100, QStringLiteral("递交完成")};
const Header kFind{0, QStringLiteral("查找车辆")};

// Transition wrappers: startSave(true) is the draft save and startSave(false) the submission,
// finishSave takes whether the save succeeded, back7 wraps backFromFailure and back4 wraps
// backToOverview.
auto take = [](GuideFlow& f) { return f.takeVehicle(); };
auto overview = [](GuideFlow& f) { return f.toOverview(); };
auto parts = [](GuideFlow& f) { return f.backToParts(); };
auto draft = [](GuideFlow& f) { return f.startSave(true); };
auto submit = [](GuideFlow& f) { return f.startSave(false); };
auto ok = [](GuideFlow& f) { return f.finishSave(true); };
auto fail = [](GuideFlow& f) { return f.finishSave(false); };
auto back7 = [](GuideFlow& f) { return f.backFromFailure(); };
auto back4 = [](GuideFlow& f) { return f.backToOverview(); };
auto pictures = [](GuideFlow& f) { return f.showCopyPictures(); };
auto copied = [](GuideFlow& f) { return f.finishCopyPictures(); };

// Rules the walks pin down: the overview needs a taken vehicle, which can be taken only once, and
// a second save is refused while one runs. A failure keeps the failed save's header; leaving it
// returns to the overview after a failed draft but to the conditions after a failed submission.
// The conditions page and the SubmitSaved mode never start a draft. The pictures page opens only
// after a successful save in Copy mode, and finishing it shows Success with kDone.
INSTANTIATE_TEST_SUITE_P(
    Walks, GuideWalk,
    ::testing::Values(
        WalkCase{"NewDraft",
                 EntryMode::New,
                 {{"page 2 next before a vehicle", overview, false, Page::Vehicle, kFind},
                  {"take vehicle", take, true, Page::Parts, kParts40},
                  {"take vehicle again", take, false, Page::Parts, kParts40},
                  {"to overview", overview, true, Page::Overview, kPreview},
                  {"back", parts, true, Page::Parts, kChoose40},
                  {"to overview again", overview, true, Page::Overview, kPreview},
                  {"draft", draft, true, Page::Progress, kDraftSaving},
                  {"a second save while saving", submit, false, Page::Progress, kDraftSaving},
                  {"saved", ok, true, Page::Success, kDone},
                  {"no pictures for a new enquiry", pictures, false, Page::Success, kDone}}},
        WalkCase{"FailedDraftGoesBackToTheOverview",
                 EntryMode::AddParts,
                 {{"to overview", overview, true, Page::Overview, kPreview},
                  {"draft", draft, true, Page::Progress, kDraftSaving},
                  {"failed", fail, true, Page::Failure, kDraftSaving},
                  {"back", back7, true, Page::Overview, kPreview},
                  {"submit", submit, true, Page::Progress, kSubmitting},
                  {"saved", ok, true, Page::Success, kSubmitted}}},
        WalkCase{"FailedSubmissionGoesToTheConditions",
                 EntryMode::NewForVehicle,
                 {{"to overview", overview, true, Page::Overview, kPreview},
                  {"submit", submit, true, Page::Progress, kSubmitting},
                  {"failed", fail, true, Page::Failure, kSubmitting},
                  {"back", back7, true, Page::Conditions, kConditions},
                  {"page 4 never saves a draft", draft, false, Page::Conditions, kConditions},
                  {"page 4 back", back4, true, Page::Overview, kPreview},
                  {"again to the overview's save", submit, true, Page::Progress, kSubmitting},
                  {"failed again", fail, true, Page::Failure, kSubmitting},
                  {"back", back7, true, Page::Conditions, kConditions},
                  {"page 4 submits", submit, true, Page::Progress, kSubmitting},
                  {"saved", ok, true, Page::Success, kSubmitted}}},
        WalkCase{"SubmitMode",
                 EntryMode::SubmitSaved,
                 {{"a draft is never the submit mode's", draft, false, Page::Progress, {0, QString()}},
                  {"submit", submit, true, Page::Progress, kSubmitting},
                  {"failed", fail, true, Page::Failure, kSubmitting},
                  {"back", back7, true, Page::Conditions, kConditions}}},
        WalkCase{"CopyWithPictures",
                 EntryMode::Copy,
                 {{"to overview", overview, true, Page::Overview, kPreview},
                  {"submit", submit, true, Page::Progress, kSubmitting},
                  {"pictures while saving", pictures, false, Page::Progress, kSubmitting},
                  {"saved", ok, true, Page::Success, kSubmitted},
                  {"pictures", pictures, true, Page::CopyPictures, {99, QStringLiteral("勾选需要复制的图片")}},
                  {"copied", copied, true, Page::Success, kDone}}},
        WalkCase{"NoPicturesAfterAFailedCopy",
                 EntryMode::Copy,
                 {{"to overview", overview, true, Page::Overview, kPreview},
                  {"draft", draft, true, Page::Progress, kDraftSaving},
                  {"failed", fail, true, Page::Failure, kDraftSaving},
                  {"pictures", pictures, false, Page::Failure, kDraftSaving},
                  {"copied", copied, false, Page::Failure, kDraftSaving}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GuideFlow, RestartIsANewEnquiryFromTheVehicleSearch)
{
    // Finishes a saved copy first, so enter(EntryMode::New) must clear the copy flag, the edits
    // and the saved-once state; the plain Close below shows the earlier success no longer counts.
    GuideFlow flow(EntryMode::Copy);
    flow.toOverview();
    flow.startSave(true);
    flow.finishSave(true);
    flow.enter(EntryMode::New);
    EXPECT_EQ(flow.page(), Page::Vehicle);
    EXPECT_EQ(flow.header(), kFind);
    EXPECT_FALSE(flow.isCopy());
    EXPECT_FALSE(flow.editsSaved());
    EXPECT_FALSE(flow.savedOnce());
    EXPECT_EQ(flow.closeDecision(false), CloseDecision::Close);
}

struct ButtonCase {
    Page page;
    Buttons buttons;
};

class GuideButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(GuideButtons, EachPageShowsItsOwn)
{
    EXPECT_EQ(pageButtons(GetParam().page), GetParam().buttons);
}

// Starts from a default Buttons and sets only the flags the lambda names, so every other flag is
// expected false; Progress expects Buttons{} outright, meaning no button while a save runs.
Buttons make(std::function<void(Buttons&)> set)
{
    Buttons b;
    set(b);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, GuideButtons,
    ::testing::Values(ButtonCase{Page::Vehicle, make([](Buttons& b) { b.next = b.cancel = true; })},
                      ButtonCase{Page::Parts, make([](Buttons& b) { b.next = b.cancel = true; })},
                      ButtonCase{Page::Overview, make([](Buttons& b) { b.back = b.ok = b.cancel = true; })},
                      ButtonCase{Page::Conditions, make([](Buttons& b) { b.back = b.submit = b.cancel = true; })},
                      ButtonCase{Page::Progress, Buttons{}},
                      ButtonCase{Page::Success, make([](Buttons& b) { b.finish = b.continueEnquiry = true; })},
                      ButtonCase{Page::Failure, make([](Buttons& b) { b.failureBack = b.cancel = true; })},
                      ButtonCase{Page::CopyPictures, make([](Buttons& b) { b.copyPictures = true; })}));

// The numbered captions place CopyPictures at 4.1, although the walks reach it from Success.
TEST(GuideFlow, PageCaptionsAreTheSheetsOwn)
{
    EXPECT_EQ(pageCaption(Page::Vehicle), QStringLiteral("1查找车辆"));
    EXPECT_EQ(pageCaption(Page::Parts), QStringLiteral("2选择配件"));
    EXPECT_EQ(pageCaption(Page::Overview), QStringLiteral("3清单总览"));
    EXPECT_EQ(pageCaption(Page::Conditions), QStringLiteral("4限定条件"));
    EXPECT_EQ(pageCaption(Page::Progress), QStringLiteral("5上传过程"));
    EXPECT_EQ(pageCaption(Page::Success), QStringLiteral("6上传成功"));
    EXPECT_EQ(pageCaption(Page::Failure), QStringLiteral("7上传失败"));
    EXPECT_EQ(pageCaption(Page::CopyPictures), QStringLiteral("4.1复制图片"));
}

// The close rule on every kind of page: changed lines ask, a running save refuses, a stored enquiry closes as done.
TEST(GuideFlow, CloseRule)
{
    GuideFlow flow(EntryMode::New);
    EXPECT_EQ(flow.closeDecision(false), CloseDecision::Close);
    EXPECT_EQ(flow.closeDecision(true), CloseDecision::Ask);
    flow.takeVehicle();
    flow.toOverview();
    flow.startSave(false);
    EXPECT_EQ(flow.closeDecision(false), CloseDecision::Refuse);
    EXPECT_EQ(flow.closeDecision(true), CloseDecision::Refuse);
    // A failed save does not count as stored, so the plain rule comes back: changes ask and no
    // changes close.
    flow.finishSave(false);
    EXPECT_EQ(flow.closeDecision(true), CloseDecision::Ask);
    EXPECT_EQ(flow.closeDecision(false), CloseDecision::Close);
    flow.backFromFailure();
    flow.startSave(false);
    flow.finishSave(true);
    // After the successful submission, even pending changes give CloseAsDone rather than Ask.
    EXPECT_EQ(flow.closeDecision(true), CloseDecision::CloseAsDone);

    GuideFlow copy(EntryMode::Copy);
    copy.toOverview();
    copy.startSave(true);
    copy.finishSave(true);
    // offersCopyPictures depends on its flag after a successful copy; ASSERT stops here because
    // the close check below needs the pictures page.
    ASSERT_TRUE(copy.offersCopyPictures(true));
    EXPECT_FALSE(copy.offersCopyPictures(false));
    copy.showCopyPictures();
    // On the pictures page the result is plain Close even with changes, not Ask.
    EXPECT_EQ(copy.closeDecision(true), CloseDecision::Close);
}

}  // namespace
