// The enquiry wizard against the real platform server with its demo workshop: a new enquiry for a vehicle of the
// register with two catalogue parts and one part entered by hand, saved as a draft, reopened (its edit lock held
// against another user), edited and submitted, as the enquiry list then shows it; a second user who finds the
// enquiry locked; and a copy of the demo enquiry that takes over its pictures. Screenshots of every page.

#include "controls/design/kqDesign.Design.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "enquiry/EnquiryRegistration.h"
#include "enquiry/config/PartConfigRules.h"
#include "enquiry/config/uPartConfigSel.h"
#include "enquiry/config/uPartManualEnter.h"
#include "enquiry/uAccessoriesEnquiry.h"
#include "enquiry/wizard/CopyPicturesPage.h"
#include "enquiry/wizard/EnquiryDocument.h"
#include "enquiry/wizard/EnquiryGuideEntry.h"
#include "enquiry/wizard/PartTiles.h"
#include "enquiry/wizard/uEnquiryGuide.h"
#include "enquiry/wizard/uEnquiryGuideOverview.h"
#include "enquiry/wizard/uEnquiryGuideParts.h"
#include "enquiry/wizard/uEnquiryGuideResult.h"
#include "enquiry/wizard/uEnquiryGuideVehicle.h"
#include "enquiry/wizard/CardView.h"
#include "forms/PagedListController.h"
#include "platform/core/Guid.h"
#include "platform/core/RightIds.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using guide::Page;

namespace {

// The text the server puts in Message when it refuses a lock; the wizard shows the same text when
// it finds the enquiry locked.
const QString kLocked = u"此单已被他人锁定，请等待解锁后再尝试操作"_s;
// The demo enquiry that the copy test uses as its source; the test tells prepare() that it has
// vehicle pictures through HasCarImg.
const QString kDemoEnquiryWithPictures = u"E1A70000-0000-4000-8000-000000000031"_s;
// These codes are compared with OIDD.InqStats and OIPD.InqStats: kNotSubmitted after a draft,
// kPending after a submit or a copy.
const QString kPending = kq::codes::pstPending;
const QString kNotSubmitted = kq::codes::pstNotSubmitted;
// These codes are compared with the Status columns: a removed line stays stored with kRecDeleted,
// and the others keep kRecLive.
const QString kRecLive = kq::codes::recLive;
const QString kRecDeleted = kq::codes::recDeleted;

// A single logged-in client against the demo server; each test builds its own wizard and drives it
// through its widgets and click handlers.
class GuideEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The demo option is set before start(), which brings the server up with it; a later
        // change would not reach that start.
        client.srv.options().demo = true;
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        registerEnquiryForms(client.registry);
        // The configuration dialog is taken as preset; the manual entry saves the name it was opened with.
        client.ui.dialogHandler = [](QDialog* d) -> int {
            // In edit mode the dialog keeps the line's existing id, so the edit replaces that
            // line; otherwise a fresh GUID makes a new line. The preset part, name, count and
            // quality go into the temp table as if the user had confirmed them.
            if (auto* cfg = qobject_cast<TFrmPartConfigSel*>(d)) {
                const QString id = cfg->ConfigAction == taEdit ? cfg->CEqyPartID : guid::newGuidString();
                cfg->pnl()->RecordGUID = id;
                partconfig::AppendTempPart(cfg->kbmtblTempPart,
                                           {id, cfg->CPartID, cfg->CPartName, cfg->CNum, {}, {}, cfg->CCstQlt});
                return partconfig::kModalOk;
            }
            // Clicking OK runs the dialog's own accept path, and returning its result() passes on
            // what that path decided.
            if (auto* manual = qobject_cast<TFrmPartManualEnter*>(d)) {
                manual->btnOK->click();
                return manual->result();
            }
            return 2;
        };
    }

    // The handler is called directly; the tests read catalogueTiles() right after it returns.
    void search(TFrmEnquiryGuide& w, const QString& text)
    {
        w.cxtbsht_4->edtSearchPart->setText(text);
        w.cxtbsht_4->btnSearchPartClick();
    }

    QVariant stored(const QString& sql, const QVariantList& values) { return client.srv.scalar(sql, values); }

    // The list's status text of an enquiry (its card on the first page).
    QString listStatus(const QString& id)
    {
        // This opens the real enquiry list form and waits up to 15 s for its first page. The two
        // bracketed texts differ from any status, so a failed EXPECT_EQ shows whether the page
        // never came or the enquiry was not on page 1; a band without an InqStats label gives an
        // empty string.
        TFrmAccessoriesEnquiry list(client.context);
        list.resize(1100, 860);
        list.show();
        if (!testsupport::waitFor([&] { return list.pager->currentPage() == 1; }, 15000))
            return u"(no page)"_s;
        for (kq::TkqBand* b : list.grid->masterBands()) {
            if (b->DataRecordGuid != id)
                continue;
            kq::TkqDBLable* l = b->labelByTag(u"InqStats"_s);
            return l ? l->text() : QString();
        }
        return u"(not listed)"_s;
    }

    // This is the lock request sent under another session key: kind 1 takes the lock and kind 0
    // releases it. The returned record carries Result and, on refusal, Message.
    rpc::Record otherLock(const QString& key, const QString& id, int kind)
    {
        ParamText p;
        p.add(u"DataAction"_s, 19).add(u"DocEntry"_s, id).add(u"LockKind"_s, kind).add(u"ResultDataset"_s, 0);
        const rpc::Reply r = client.srv.call(u"/$Business"_s, u"GetData"_s,
                                             {{u"BusinessName"_s, u"GetInquiryDocumentsNew"_s},
                                              {u"Params"_s, p.text()},
                                              {u"SessionKey"_s, key}});
        return r.result.record();
    }

    // prepare() loads the stored enquiry in AddParts mode. EXPECT is used rather than ASSERT
    // because this helper returns a value. The lock is not checked here, since callers wait for it
    // after show().
    std::unique_ptr<TFrmEnquiryGuide> reopen(const QString& id)
    {
        auto w = std::make_unique<TFrmEnquiryGuide>(client.context);
        contracts::EnquiryWizard::Input in;
        in.mode = contracts::EnquiryWizard::Input::Mode::AddParts;
        in.EInquiryDocEntry = id;
        EXPECT_TRUE(enquiryguide::prepare(*w, client.context, in));
        return w;
    }

    testsupport::LoggedInClient client;
};

TEST_F(GuideEndToEnd, NewDraftReopenedLockedEditedAndSubmitted)
{
    // ---- a new enquiry: the vehicle, two catalogue parts and one by hand, saved as a draft -----------------------
    TFrmEnquiryGuide w(client.context);
    // The vehicle cards fill in only after show(), hence the wait on rowCount().
    ASSERT_TRUE(w.GetInquiryDocuments());
    w.show();
    ASSERT_TRUE(testsupport::waitFor([&] { return w.cxtbsht_1->grdCarOwner->cards()->rowCount() > 0; }))
        << client.ui.texts().join(u'/').toStdString();
    EXPECT_EQ(w.lblCaption->text(), u"选择车辆"_s);
    EXPECT_TRUE(testsupport::saveScreenshot(&w, u"enquiry-guide-e2e-1-vehicles"_s));
    // Next takes whichever card is current; the chosen vehicle is read back from the document and
    // later compared with OIDD.KQOwnID.
    w.cxtbsht_1->btnCarOwnNext->click();
    ASSERT_EQ(w.currentPage(), Page::Parts);
    const QString vehicle = w.document().KQOwnID;
    EXPECT_FALSE(vehicle.isEmpty());

    // Each catalogue tile click goes through the preset configuration dialog above and adds one
    // part tile, so at least two hits are needed.
    search(w, u"刹车"_s);
    const QList<guide::CatalogueTile*> found = w.cxtbsht_4->catalogueTiles();
    ASSERT_GE(found.size(), 2) << client.ui.texts().join(u'/').toStdString();
    w.cxtbsht_4->CatalogueTileClick(found[0]);
    w.cxtbsht_4->CatalogueTileClick(found[1]);
    // The search box text is the name the manual entry dialog opens with; that line is the one
    // stored with PartType 1.
    w.cxtbsht_4->edtSearchPart->setText(u"左后视镜支架（定制）"_s);
    w.cxtbsht_4->btnManualEnterClick();
    ASSERT_EQ(w.cxtbsht_4->partTiles().size(), 3) << client.ui.texts().join(u'/').toStdString();
    EXPECT_TRUE(testsupport::saveScreenshot(&w, u"enquiry-guide-e2e-2-parts"_s));

    w.cxtbsht_4->btnNext->click();
    ASSERT_EQ(w.currentPage(), Page::Overview) << client.ui.texts().join(u'/').toStdString();
    EXPECT_EQ(w.cxtbsht_5->lblPartCount->text(), u"共3个配件项目"_s);
    EXPECT_FALSE(w.cxtbsht_5->vehicleValue(u"车辆称呼："_s).isEmpty());
    EXPECT_TRUE(testsupport::saveScreenshot(&w, u"enquiry-guide-e2e-3-overview"_s));
    // RadioButton2 keeps the enquiry as a draft, which the success page marks with lblDraft.
    w.cxtbsht_5->RadioButton2->click();
    w.cxtbsht_5->btnOK->click();
    ASSERT_EQ(w.currentPage(), Page::Success) << client.ui.texts().join(u'/').toStdString();
    EXPECT_FALSE(w.cxtbsht_8->lblDraft->isHidden());
    EXPECT_TRUE(testsupport::saveScreenshot(&w, u"enquiry-guide-e2e-6-draft"_s));
    // The saved enquiry's id; every database check and lock call below uses it.
    const QString id = w.document().targetDocEntry();
    w.cxtbsht_8->btnOK->click();
    EXPECT_EQ(w.result(), ui::modal::Ok);

    EXPECT_EQ(stored(u"SELECT InqStats FROM OIDD WHERE DocEntry = ?"_s, {id}).toString(), kNotSubmitted);
    EXPECT_EQ(stored(u"SELECT KQOwnID FROM OIDD WHERE DocEntry = ?"_s, {id}).toString(), vehicle);
    EXPECT_EQ(client.srv.count(u"OIPD"_s, u"InquiryID = ?"_s, {id}), 3);
    EXPECT_EQ(client.srv.count(u"OIPD"_s, u"InquiryID = ? AND PartType = 1"_s, {id}), 1);
    EXPECT_EQ(listStatus(id), u"单据状态：未提交"_s);

    // ---- reopened for more parts: the lock is held, another user is refused ------------------------------------
    auto e = reopen(id);
    ASSERT_EQ(e->cxtbsht_4->partTiles().size(), 3);
    e->show();
    // The lock row is written after show(), so OIDDLock is polled until its holder is this user.
    ASSERT_TRUE(testsupport::waitFor([&] {
        return stored(u"SELECT LockMan FROM OIDDLock WHERE DocEntry = ?"_s, {id}).toString() ==
               client.remote->UserGUID();
    }));
    // A second account of the same workshop; its session key is what makes the lock request below
    // come from another user.
    const auto other = client.srv.addAccount(testsupport::demo::kCorp, u"wangwu"_s, u"Wangwu-2026"_s,
                                             {rights::enquiryPrices});
    const QString otherKey = client.srv.login(other);
    ASSERT_FALSE(otherKey.isEmpty());
    const rpc::Record refused = otherLock(otherKey, id, 1);
    EXPECT_FALSE(refused.find(u"Result"_s)->toBool());
    EXPECT_EQ(refused.text(u"Message"), kLocked);

    // Edited: the hand-entered line removed (kept as deleted), another catalogue part added; then submitted.
    guide::PartTile* manualTile = e->cxtbsht_4->partTiles().last();
    EXPECT_EQ(manualTile->lblNo->text(), u"3"_s);
    // The one answer confirms the deletion question.
    client.ui.answers = {ui::Yes};
    e->cxtbsht_4->DeleteSelectedPart(manualTile);
    search(*e, u"机油"_s);
    ASSERT_FALSE(e->cxtbsht_4->catalogueTiles().isEmpty());
    e->cxtbsht_4->CatalogueTileClick(e->cxtbsht_4->catalogueTiles()[0]);
    ASSERT_EQ(e->cxtbsht_4->partTiles().size(), 3);
    EXPECT_EQ(e->cxtbsht_4->partTiles().last()->lblNo->text(), u"4"_s);
    e->cxtbsht_4->btnNext->click();
    ASSERT_EQ(e->currentPage(), Page::Overview);
    EXPECT_EQ(e->cxtbsht_5->lblPartCount->text(), u"共3个配件项目"_s);
    // A reopened enquiry defaults to submitting, so OK here submits.
    EXPECT_TRUE(e->cxtbsht_5->RadioButton1->isChecked());
    e->cxtbsht_5->btnOK->click();
    ASSERT_EQ(e->currentPage(), Page::Success) << client.ui.texts().join(u'/').toStdString();
    EXPECT_EQ(e->lblCaption->text(), u"递交完成"_s);
    EXPECT_TRUE(testsupport::saveScreenshot(e.get(), u"enquiry-guide-e2e-6-submitted"_s));
    e->cxtbsht_8->btnOK->click();
    // The wizard is destroyed before the database is read and before the other user tries the
    // lock.
    e.reset();

    EXPECT_EQ(stored(u"SELECT InqStats FROM OIDD WHERE DocEntry = ?"_s, {id}).toString(), kPending);
    EXPECT_EQ(stored(u"SELECT Status FROM OIDD WHERE DocEntry = ?"_s, {id}).toString(), kRecLive);
    // Four rows: the removed hand-entered line is still stored as deleted, and the three live
    // lines carry the pending status.
    EXPECT_EQ(client.srv.count(u"OIPD"_s, u"InquiryID = ?"_s, {id}), 4);
    EXPECT_EQ(client.srv.count(u"OIPD"_s, u"InquiryID = ? AND Status = ?"_s, {id, kRecDeleted}), 1);
    EXPECT_EQ(client.srv.count(u"OIPD"_s, u"InquiryID = ? AND Status = ? AND InqStats = ?"_s, {id, kRecLive, kPending}),
              3);
    EXPECT_EQ(stored(u"SELECT MaxSrlNo FROM OIDD WHERE DocEntry = ?"_s, {id}).toInt(), 4);
    EXPECT_EQ(listStatus(id), u"单据状态：报价中"_s);

    // ---- the other user now holds the enquiry: this user's wizard says so --------------------------------------
    EXPECT_TRUE(otherLock(otherKey, id, 1).find(u"Result"_s)->toBool());
    // Clearing first makes the wait below see only the messages of the new wizard.
    client.ui.clear();
    auto locked = reopen(id);
    locked->show();
    ASSERT_TRUE(testsupport::waitFor([&] { return client.ui.texts().contains(kLocked); }))
        << client.ui.texts().join(u'/').toStdString();
    locked->btn_closeClick();
}

TEST_F(GuideEndToEnd, ACopyTakesOverTheSourcesPictures)
{
    // Copy mode: HasCarImg tells prepare() that the source has vehicle pictures, which the
    // overview then shows through HasImg.
    auto w = std::make_unique<TFrmEnquiryGuide>(client.context);
    contracts::EnquiryWizard::Input in;
    in.mode = contracts::EnquiryWizard::Input::Mode::Copy;
    in.EInquiryDocEntry = kDemoEnquiryWithPictures;
    in.HasCarImg = true;
    ASSERT_TRUE(enquiryguide::prepare(*w, client.context, in)) << client.ui.texts().join(u'/').toStdString();
    w->show();
    ASSERT_FALSE(w->cxtbsht_4->partTiles().isEmpty());
    // The copy numbers its lines anew, starting at 1.
    EXPECT_EQ(w->cxtbsht_4->partTiles()[0]->lblNo->text(), u"1"_s);
    w->cxtbsht_4->btnNext->click();
    ASSERT_EQ(w->currentPage(), Page::Overview) << client.ui.texts().join(u'/').toStdString();
    EXPECT_TRUE(w->HasImg);
    // With Yes to the picture question, OK leads to the picture page instead of saving straight
    // away.
    client.ui.answers = {ui::Yes};  // copy the pictures
    w->cxtbsht_5->btnOK->click();
    ASSERT_EQ(w->currentPage(), Page::CopyPictures) << client.ui.texts().join(u'/').toStdString();
    EXPECT_EQ(w->lblCaption->text(), u"勾选需要复制的图片"_s);
    // The page must be exposed before the screenshot, or the capture would be taken before it is
    // painted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_TRUE(testsupport::saveScreenshot(w.get(), u"enquiry-guide-e2e-41-pictures"_s));
    // Copying with the default ticks leads to the success page; the copy has its own id and is
    // stored as pending.
    w->cxtbsht_10->btnCopyImageClick();
    ASSERT_EQ(w->currentPage(), Page::Success);
    EXPECT_EQ(w->lblCaption->text(), u"操作完成"_s);
    const QString copyId = w->document().targetDocEntry();
    EXPECT_NE(copyId, kDemoEnquiryWithPictures);
    w->cxtbsht_8->btnOK->click();
    w.reset();
    EXPECT_EQ(stored(u"SELECT InqStats FROM OIDD WHERE DocEntry = ?"_s, {copyId}).toString(), kPending);
    EXPECT_GT(client.srv.count(u"OIPD"_s, u"InquiryID = ?"_s, {copyId}), 0);
}

}  // namespace
