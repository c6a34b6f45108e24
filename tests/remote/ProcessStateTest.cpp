// A terminate request closes the modal dialogs that are open and stays visible as a flag.
#include "platform/widgets/UiServices.h"
#include "remote/ProcessState.h"

#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

TEST(RequestTerminate, EndsTheOpenModalDialogsAndKeepsTheFlag)
{
    ResetTerminateRequest();
    QDialog outer;
    QDialog inner(&outer);
    int innerResult = -1;
    QTimer::singleShot(0, &outer, [&] {
        QTimer::singleShot(0, &inner, [] { RequestTerminate(); });
        // A way out should the request not close the dialogs, so the test fails instead of hanging.
        QTimer::singleShot(5000, &inner, [&] { inner.done(42); });
        innerResult = ui::services().execDialog(&inner);
    });
    QTimer::singleShot(6000, &outer, [&] { outer.done(42); });
    const int outerResult = ui::services().execDialog(&outer);

    EXPECT_EQ(innerResult, int(QDialog::Rejected));
    EXPECT_EQ(outerResult, int(QDialog::Rejected));
    EXPECT_TRUE(TerminateRequested());
    ResetTerminateRequest();
    EXPECT_FALSE(TerminateRequested());
}
