// The edit lock through the document against the real server: taken, refused while another user holds it,
// taken over once it lapsed, kept alive once a second without overlapping ticks, and released once on close.

#include "EnquiryDocumentFixture.h"
#include "tests/support/TimeScale.h"

#include "platform/core/RightIds.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace enquirydoc;

namespace {

const QString kLocked = u"此单已被他人锁定，请等待解锁后再尝试操作"_s;
// The keep-alive runs on a fast rhythm here; what matters is the order of ticks and answers, not the second.
constexpr int kTickMs = 40;
const int kDeadlineMs = testsupport::scaledMs(10000);

class LockTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        other = client.srv.addAccount(u"3100000001"_s, u"wangwu"_s, u"Wangwu-2026"_s, {rights::enquiryPrices});
        otherKey = client.srv.login(other);
        ASSERT_FALSE(otherKey.isEmpty());
    }

    // The other user's lock request, as the wizard on another machine sends it.
    rpc::Record otherLock(const QString& id, int kind)
    {
        ParamText p;
        p.add(u"DataAction"_s, 19).add(u"DocEntry"_s, id).add(u"LockKind"_s, kind).add(u"ResultDataset"_s, 0);
        const rpc::Reply r = client.srv.call(u"/$Business"_s, u"GetData"_s,
                                             {{u"BusinessName"_s, u"GetInquiryDocumentsNew"_s},
                                              {u"Params"_s, p.text()},
                                              {u"SessionKey"_s, otherKey}});
        return r.result.record();
    }

    int lockCalls(const QString& kind)
    {
        int n = 0;
        for (const ParamText& p : enquiryCalls(19))
            n += p.value(u"LockKind") == kind ? 1 : 0;
        return n;
    }

    QString holder(const QString& id)
    {
        return stored(u"SELECT LockMan FROM OIDDLock WHERE DocEntry = ?"_s, {id}).toString();
    }

    testsupport::ServerFixture::Account other;
    QString otherKey;
};

TEST_F(LockTest, TakenRefusedWhileAnotherHoldsItTakenOverWhenLapsedAndReleasedOnce)
{
    const Saved s = savedDraft();
    auto doc = savedDocument(s.id);

    ASSERT_TRUE(otherLock(s.id, 1).find(u"Result")->toBool());
    EXPECT_FALSE(doc->SetEnquiryLock(true));
    EXPECT_EQ(client.ui.lastText(), kLocked);
    const QList<ParamText> sent = enquiryCalls(19);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.last().text(), u"DataAction=19\r\nDocEntry="_s + s.id + u"\r\nLockKind=1\r\nResultDataset=0\r\n"_s);

    // Nor can anything of the enquiry be saved meanwhile.
    addLine(*doc, 4);
    EXPECT_FALSE(doc->save(draft()).ok);
    EXPECT_EQ(client.ui.lastText(), kLocked);
    EXPECT_EQ(count(u"OIPD"_s, u"InquiryID = ?"_s, {s.id}), 2);

    // The other user's client went away without releasing: after the lapse the lock can be taken.
    client.srv.exec(u"UPDATE OIDDLock SET LockTime = LockTime - 60000"_s);
    EXPECT_TRUE(doc->SetEnquiryLock(true));
    EXPECT_EQ(holder(s.id), client.remote->UserGUID());
    const rpc::Record refused = otherLock(s.id, 1);
    EXPECT_FALSE(refused.find(u"Result")->toBool());
    EXPECT_EQ(refused.text(u"Message"), kLocked);
    // Releasing a lock one does not hold changes nothing.
    EXPECT_TRUE(otherLock(s.id, 0).find(u"Result")->toBool());
    EXPECT_EQ(holder(s.id), client.remote->UserGUID());

    EXPECT_TRUE(doc->save(draft()).ok) << client.ui.lastText().toStdString();
    client.srv.faults().clearCalls();
    doc->FormClose();
    doc->FormClose();
    EXPECT_EQ(lockCalls(u"0"_s), 1);
    EXPECT_EQ(count(u"OIDDLock"_s, u"DocEntry = ?"_s, {s.id}), 0);
}

TEST_F(LockTest, KeepAliveRenewsOnEveryTickWithoutOverlappingTicks)
{
    const Saved s = savedDraft();
    auto doc = savedDocument(s.id);
    client.srv.faults().clearCalls();
    doc->setKeepAliveInterval(kTickMs);
    doc->startKeepAlive();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lockCalls(u"1"_s) >= 2; }, kDeadlineMs));
    EXPECT_EQ(holder(s.id), client.remote->UserGUID());

    // Slow answers: the next tick waits for the call, so at most one request is ever on its way. Ticks that
    // overlapped would send one request per tick while the first answer is still due.
    client.srv.faults().clearCalls();
    client.srv.faults().setDelayMs(kTickMs * 8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lockCalls(u"1"_s) >= 2; }, kDeadlineMs));
    EXPECT_LE(lockCalls(u"1"_s), 3);
    client.srv.faults().setDelayMs(0);

    client.srv.faults().clearCalls();
    doc->FormClose();
    // Neither a tick waiting nor one on its way: none can come after the close.
    EXPECT_FALSE(doc->keepAliveActive());
    EXPECT_EQ(lockCalls(u"1"_s), 0);
    EXPECT_EQ(lockCalls(u"0"_s), 1);
}

TEST_F(LockTest, WizardClosedWithoutKeepAliveReleasesOnceAndNewEnquiryReleasesNothing)
{
    const Saved s = savedDraft();
    auto submitMode = savedDocument(s.id);
    submitMode->FormClose();
    EXPECT_EQ(lockCalls(u"1"_s), 0);
    EXPECT_EQ(lockCalls(u"0"_s), 1);

    client.srv.faults().clearCalls();
    auto fresh = newDocument();
    fresh->FormClose();
    EXPECT_TRUE(enquiryCalls(19).isEmpty());
}

TEST_F(LockTest, KeepAliveRefusedShowsOneBoxAndStops)
{
    const Saved s = savedDraft();
    auto doc = savedDocument(s.id);
    ASSERT_TRUE(otherLock(s.id, 1).find(u"Result")->toBool());
    QSignalSpy lost(doc.get(), &EnquiryDocument::lockLost);
    doc->setKeepAliveInterval(kTickMs);
    doc->startKeepAlive();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !doc->keepAliveActive(); }, kDeadlineMs));
    EXPECT_EQ(client.ui.texts().count(kLocked), 1);
    EXPECT_EQ(lost.count(), 1);
    EXPECT_FALSE(doc->keepAliveActive());
    EXPECT_EQ(holder(s.id), other.userGuid);
}

TEST_F(LockTest, RestartAsNewReleasesTheSourceAndEmptiesTheValues)
{
    const Saved s = savedDraft();
    auto doc = savedDocument(s.id, true);
    client.srv.faults().clearCalls();
    doc->setKeepAliveInterval(kTickMs);
    doc->startKeepAlive();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lockCalls(u"1"_s) >= 1; }, kDeadlineMs));
    EXPECT_EQ(holder(s.id), client.remote->UserGUID());
    doc->kbmtblTempUserData->appendRecord({enquirydoc::cataloguePart(1), s.lines[0], u"x"_s});
    doc->restartAsNew();
    EXPECT_FALSE(doc->keepAliveActive());
    EXPECT_EQ(count(u"OIDDLock"_s, u"DocEntry = ?"_s, {s.id}), 0);
    EXPECT_EQ(doc->kbmtblTempUserData->recordCount(), 0);
    EXPECT_EQ(doc->TableAction, taAppend);
    EXPECT_FALSE(doc->IsCopyDoc);
    client.srv.faults().clearCalls();
    doc->FormClose();
    EXPECT_TRUE(enquiryCalls(19).isEmpty());
}

}  // namespace
