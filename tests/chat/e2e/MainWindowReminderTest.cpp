// The platform's service user as the program runs it, against the real server: the login form is driven, the
// main window comes up with the program's own forms behind it (its delayed start-up, the dashboard, the automatic
// notice held open for a while as a reader would), and a workshop makes reminders meanwhile. Each one is on screen
// as its own pop-up within one poll of being made, the first of the session as well as the later ones. The times
// are written down as they happen, so a failure says which reminder waited and how long.

#include "app/Startup.h"
#include "chat/kqChat.KqMsgHint.h"
#include "frame/uLogin.h"
#include "frame/uMain.h"
#include "remote/AppContext.h"
#include "remote/ProcessState.h"
#include "remote/Reminders.h"
#include "remote/uApplicationDatabase.h"
#include "tests/chat/e2e/ChatClients.h"
#include "tests/remote/session/FakeSecretStore.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FakeUiServices.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/TimeScale.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

namespace demo = testsupport::demo;

// One poll: two rounds about 200 ms apart, then a pause of a little more than 5 whole seconds.
constexpr qint64 kPopupOnePollMs = 7000;
// Longer than the start-up's wait before its notice.
constexpr int kSlowAnswerMs = 600;
// Every reminder made and shown, the stretch of quiet included.
constexpr int kAllRemindersMs = 120000;

struct PopupMark {
    QString text;
    qint64 madeMs = -1;
    qint64 shownMs = -1;
};

// The reminder pop-ups on screen, by their text.
QHash<QString, chat::TFrmKqMsgHint*> popupsShown()
{
    QHash<QString, chat::TFrmKqMsgHint*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* hint = qobject_cast<chat::TFrmKqMsgHint*>(w);
            hint && hint->isVisible() && hint->windowTitle() == u"新单据提醒"_s)
            shown.insert(hint->LblText->text(), hint);
    return shown;
}

// Where a pop-up rests once it has risen: on the bottom edge of the work area, one pixel in from its right edge.
QPoint restingPlace(const QWidget* hint)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return {area.right() - hint->width(), area.bottom() + 1 - hint->height()};
}

TEST(PlatformMainWindowReminders, EveryReminderPopsUpWithinOnePollOfBeingMade)
{
    ResetTerminateRequest();
    QTemporaryDir appDir;
    ASSERT_TRUE(appDir.isValid());
    testsupport::ServerFixture srv;
    srv.options().demo = true;
    ASSERT_TRUE(srv.start());
    testsupport::ScopedEnv host("ORVANE_SERVER_HOST", QByteArrayLiteral("127.0.0.1"));
    testsupport::ScopedEnv port("ORVANE_SERVER_PORT", QByteArray::number(srv.port()));
    testsupport::ScopedEnv dir("ORVANE_APP_DIR", appDir.path().toLocal8Bit());
    // The workshop's client has services of its own; the program's are made after it, so they are the ones in use.
    testsupport::SecondClient workshop;
    ASSERT_TRUE(workshop.start(srv, demo::kCorp, demo::kAdmin, demo::kAdminPassword));
    testsupport::FakeUiServices ui;

    QElapsedTimer session;
    // The notice's modal loop runs inside the wait for the reminders, which cannot see its own time run out
    // meanwhile: the notice is closed by the same deadline.
    QDeadlineTimer remindersDue{QDeadlineTimer::Forever};
    QList<PopupMark> marks;
    bool noticeRead = false;
    // Made as the main window's start-up begins, while the automatic notice is open, and after a stretch of quiet
    // once it is closed; each one once the one before it is on screen. The steps run from the main thread's loop,
    // whichever loop runs it (the notice's modal one included).
    const QList<qint64> madeAt{0, 0, 20000};
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QHash<QString, chat::TFrmKqMsgHint*> shown = popupsShown();
        for (PopupMark& m : marks)
            if (m.shownMs < 0 && shown.contains(m.text))
                m.shownMs = session.elapsed();
        if (marks.size() == 2 && marks.last().shownMs >= 0)
            noticeRead = true;
        const bool lastShown = marks.isEmpty() || marks.last().shownMs >= 0;
        if (marks.size() < madeAt.size() && lastShown && session.elapsed() >= madeAt[marks.size()]) {
            PopupMark m;
            m.text = u"青枫示范汽修为退货申请配件【刹车片】添加了新的配件图片 %1"_s.arg(marks.size() + 1);
            // Straight to the server, the thread held until it answers: the workshop's own client would wait in
            // a loop of its own, and a modal loop opened inside that wait (the notice is one) would hold it until
            // the notice closed, which it does only once the reminders are shown.
            const std::optional<ParamText> params =
                remote::reminderParams(u"售后管理"_s, m.text, QString(), 5, QString(), 1);
            ASSERT_TRUE(params.has_value());
            // The first one is answered slowly, as on a busy machine: the start-up's notice opens meanwhile.
            srv.faults().enable(marks.isEmpty());
            srv.faults().setDelayMs(marks.isEmpty() ? testsupport::scaledMs(kSlowAnswerMs) : 0);
            const rpc::Reply sent = srv.call(u"/$Business"_s, u"GetData"_s,
                                             {{u"BusinessName"_s, remote::kReminderBusiness},
                                              {u"Params"_s, params->text()},
                                              {u"SessionKey"_s, workshop.context.remote().SessionKey()}});
            srv.faults().enable(false);
            srv.faults().setDelayMs(0);
            if (!sent.result.isRecord() || !sent.result.record().boolean(u"Result")) {
                // Nothing more can come: the notice closes and the test ends now, saying why.
                ADD_FAILURE() << "reminder " << marks.size() + 1 << " could not be made: "
                              << qPrintable(sent.result.isError() ? sent.result.errorText()
                                                                  : sent.result.isRecord()
                                                                        ? sent.result.record().text(u"Message")
                                                                        : u"no answer"_s);
                watch.stop();
                noticeRead = true;
                remindersDue.setRemainingTime(0);
                return;
            }
            m.madeMs = session.elapsed();
            marks << m;
        }
    });

    QPointer<TFrmLogin> login;
    QPointer<QDialog> notice;
    ui.dialogHandler = [&](QDialog* dialog) {
        if (dialog == login.data()) {
            QTimer::singleShot(0, dialog, [&] {
                ASSERT_TRUE(testsupport::waitFor(
                    [&] { return login && login->pcMain->currentWidget() == login->tsLogin; }, 15000));
                login->edtCorpAccount->clear();
                login->edtCorpAccount->setFocus();
                QTest::keyClicks(login->edtCorpAccount, demo::kPlatformCorp);
                QTest::keyClicks(login->edtUserAccount, demo::kPlatformStaff);
                login->edtPassword->setText(demo::kPlatformStaffPassword);
                QTest::mouseClick(login->btnLogin, Qt::LeftButton);
            });
            return dialog->exec();
        }
        // The automatic notice of the start-up: read for a while, closed once told so. Nothing else is opened.
        if (dialog->objectName() != u"FrmInformation"_s)
            return 0;
        notice = dialog;
        auto* reader = new QTimer(dialog);
        QObject::connect(reader, &QTimer::timeout, dialog, [&, dialog] {
            if (!noticeRead && remindersDue.hasExpired()) {
                ADD_FAILURE() << "the notice was still open when the reminders' time was up: " << marks.size()
                              << " made, the last one " << (!marks.isEmpty() && marks.last().shownMs >= 0 ? "" : "not ")
                              << "shown";
                noticeRead = true;
            }
            if (noticeRead)
                dialog->accept();
        });
        reader->start(50);
        return dialog->exec();
    };

    TFrmMain* main = nullptr;
    bool startedOnce = false;
    app::StartupHooks hooks;
    hooks.createLogin = [&](AppContext& ctx) -> std::unique_ptr<QDialog> {
        ctx.database().useLoginStore(appDir.filePath(u"logins.ini"_s),
                                     std::make_unique<sessiontest::FakeSecretStore>());
        auto form = std::make_unique<TFrmLogin>(ctx);
        form->tmrCheck->setInterval(0);
        login = form.get();
        return form;
    };
    hooks.createMain = [&](AppContext& ctx) -> std::unique_ptr<QMainWindow> {
        auto window = std::make_unique<TFrmMain>(ctx);
        main = window.get();
        return window;
    };
    hooks.runLoop = [&] {
        ui.answer = [](const ui::Message&) { return int(ui::No); };  // the start-up's questions: not now
        session.start();
        remindersDue.setRemainingTime(testsupport::scaledMs(kAllRemindersMs));
        watch.start();
        main->activateWindow();
        const auto allShown = [&] { return marks.size() == madeAt.size() && marks.last().shownMs >= 0; };
        // A reminder that could not be made stops the watch: no use waiting for the rest.
        testsupport::waitFor([&] { return allShown() || !watch.isActive(); }, kAllRemindersMs);
        EXPECT_TRUE(allShown());
        startedOnce = main->delayStartupTag() == 1;
        noticeRead = true;
        // Each pop-up rises into the corner of the work area half a second after it shows.
        const bool allRisen = testsupport::waitFor([&] {
            const QHash<QString, chat::TFrmKqMsgHint*> shown = popupsShown();
            for (const PopupMark& m : marks)
                if (chat::TFrmKqMsgHint* hint = shown.value(m.text); !hint || hint->pos() != restingPlace(hint))
                    return false;
            return true;
        });
        EXPECT_TRUE(allRisen);
        return 0;
    };

    const QHash<QString, chat::TFrmKqMsgHint*> before = popupsShown();
    EXPECT_EQ(app::RunClient(hooks), 0);
    watch.stop();
    ASSERT_NE(main, nullptr) << qPrintable(ui.texts().join(u" | "_s));
    EXPECT_TRUE(startedOnce);

    QStringList timeline;
    for (const PopupMark& m : marks)
        timeline << u"made %1 ms, shown %2 ms"_s.arg(m.madeMs).arg(m.shownMs);
    SCOPED_TRACE(timeline.join(u"; "_s).toStdString());
    ASSERT_EQ(marks.size(), 3);
    for (qsizetype i = 0; i < marks.size(); ++i) {
        EXPECT_GE(marks[i].shownMs, 0) << "reminder " << i + 1 << " never popped up";
        EXPECT_LE(marks[i].shownMs - marks[i].madeMs, testsupport::scaledMs(kPopupOnePollMs))
            << "reminder " << i + 1 << " waited longer than one poll";
    }
    // Each its own pop-up, risen onto the bottom edge of the work area, one pixel in from its right edge.
    const QHash<QString, chat::TFrmKqMsgHint*> shown = popupsShown();
    for (const PopupMark& m : marks) {
        chat::TFrmKqMsgHint* hint = shown.value(m.text);
        ASSERT_NE(hint, nullptr) << qPrintable(m.text);
        EXPECT_EQ(hint->pos(), restingPlace(hint)) << qPrintable(m.text);
        EXPECT_TRUE(hint->BtnClose->isVisible());
    }
    for (chat::TFrmKqMsgHint* hint : shown)
        if (!before.values().contains(hint))
            hint->close();
    ResetTerminateRequest();
}

}  // namespace
