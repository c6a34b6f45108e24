// When a reminder reaches the platform's service user, against the real server: the platform's client is logged
// in with its chat threads polling, the workshop makes reminders at moments spread over the first minute of that
// session, and each one pops up within one poll of being made (the first of the session as well as the later
// ones). The times are written down as they happen, so a failure says which reminder waited and how long.

#include "chat/kqChat.HWXChat.h"
#include "chat/kqChat.KqMsgHint.h"
#include "chat/kqChat.Launcher.h"
#include "chat/kqChat.Thread.h"
#include "platform/core/Guid.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/chat/e2e/ChatClients.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TimeScale.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

namespace demo = testsupport::demo;

// One poll: the rhythm is two rounds about 200 ms apart, then a pause of a little more than 5 whole seconds.
constexpr qint64 kTimelineOnePollMs = 7000;

struct TimelineMark {
    QString text;
    qint64 madeMs = -1;
    qint64 arrivedMs = -1;
};

TEST(ReminderTimeline, EveryReminderOfASessionArrivesWithinOnePoll)
{
    testsupport::LoggedInClient workshop;
    ASSERT_TRUE(workshop.start()) << qPrintable(workshop.ui.lastText());
    testsupport::SecondClient platform;
    ASSERT_TRUE(platform.start(workshop.srv, demo::kPlatformCorp, demo::kPlatformStaff, demo::kPlatformStaffPassword));

    QElapsedTimer session;
    session.start();
    auto chatP = testsupport::chatFor(platform, demo::kPlatformCorp, demo::kPlatformStaff,
                                      demo::kPlatformStaffPassword);
    QList<TimelineMark> marks;
    QObject::connect(chatP->threads().poll(), &chat::PollWorker::reminderArrived, chatP.get(),
                     [&](const QString& text) {
                         for (TimelineMark& m : marks)
                             if (text.startsWith(m.text) && m.arrivedMs < 0)
                                 m.arrivedMs = session.elapsed();
                     });

    // Made right after the login, after a stretch of empty polls, and right after another one arrived (each is
    // made once the one before it has arrived).
    const QList<qint64> madeAt{0, 20000, 21500};
    for (qint64 at : madeAt) {
        ASSERT_TRUE(testsupport::waitFor([&] { return session.elapsed() >= at; }, testsupport::scaledMs(30000)));
        TimelineMark m;
        m.text = u"青枫示范汽修为退货申请添加了新的退货图片 %1"_s.arg(marks.size() + 1);
        const remote::BusinessReply sent =
            workshop.context.chat().HWXOutSend(u"退货申请提醒"_s, m.text, guid::newGuidString(), 5, QString(), 1);
        ASSERT_TRUE(sent.ok()) << qPrintable(sent.detail);
        m.madeMs = session.elapsed();
        marks << m;
        ASSERT_TRUE(testsupport::waitFor([&] { return marks.last().arrivedMs >= 0; },
                                         testsupport::scaledMs(90000)))
            << "reminder " << marks.size() << " never arrived";
    }

    QStringList timeline;
    for (const TimelineMark& m : marks)
        timeline << u"made %1 ms, arrived %2 ms"_s.arg(m.madeMs).arg(m.arrivedMs);
    for (qsizetype i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(timeline.join(u"; "_s).toStdString());
        EXPECT_LE(marks[i].arrivedMs - marks[i].madeMs, testsupport::scaledMs(kTimelineOnePollMs))
            << "reminder " << i + 1 << " waited longer than one poll";
    }
    chat::TFrmHWXChat* windowP = chatP->chatWindow();
    ASSERT_TRUE(windowP->FNewOrder);
    EXPECT_EQ(windowP->FNewOrder->LblText->text(), marks.last().text);
    chatP->ChatThreadClose();
}

}  // namespace
