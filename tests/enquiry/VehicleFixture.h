/*
 * Shared gtest fixture that runs each vehicle form test against a logged-in client with the demo
 * accounts. SetUp clears any pending terminate request, logs in and then wipes the recorded UI
 * text; TearDown clears the terminate request again. The srv, ui and context members are
 * references into the client, so tests reach the server database, the fake message boxes and the
 * application context through one object. logRows reads the company's VIN search log straight from
 * the server database. The constants are IDs of demo rows that the tests look up or expect back.
 */
#pragma once
// The vehicle lookup forms against the real platform server with its demo data, logged in as the demo company's
// user; modal dialogs and message boxes go through the fake UI services.

#include "remote/AppContext.h"
#include "remote/ProcessState.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FakeUiServices.h"
#include "tests/support/ServerFixture.h"
#include "server/areas/DemoIds.h"

#include <gtest/gtest.h>

#include <memory>

namespace vehicletest {

// A reference to the server's own demo constant rather than a copy; logRows filters the log on it.
inline const QString& kDemoCorpGuid = server::demo::kWorkshop;
// kModelSingle is the model the demo VIN decodes to and the one the pending correction points at;
// the tests compare form results against these strings.
inline const QString kModelSingle = QStringLiteral("CA000000-0000-4000-8000-000000000101");
inline const QString kModelTwinA = QStringLiteral("CA000000-0000-4000-8000-000000000201");
inline const QString kModelTwinB = QStringLiteral("CA000000-0000-4000-8000-000000000202");  // 1.8T
inline const QString kCustomModel = QStringLiteral("CB000000-0000-4000-8000-000000000001");
inline const QString kVehicleTwin = QStringLiteral("CD000000-0000-4000-8000-000000000001");
inline const QString kVehicleCustom = QStringLiteral("CD000000-0000-4000-8000-000000000002");
inline const QString kVehicleCorrected = QStringLiteral("CD000000-0000-4000-8000-000000000003");

class VehicleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared both before and after each test, so no test starts with a terminate request left
        // by an earlier one.
        ResetTerminateRequest();
        // An ASSERT in SetUp aborts the test when login fails; the last UI message is streamed so
        // the failure shows why.
        ASSERT_TRUE(client.start(testsupport::demo::kCorp, testsupport::demo::kUser, testsupport::demo::kUserPassword))
            << qPrintable(ui.lastText());
        // Drops the messages shown during login, so ui.lastText() in a test only ever reports that
        // test's own messages.
        ui.clear();
    }
    void TearDown() override { ResetTerminateRequest(); }

    // The log rows of the company, newest last: "VINOld|VINNew|LiyangResult|SResult|CarTypeID".
    QStringList logRows()
    {
        QStringList out;
        // Reads the server's database directly, bypassing the client. Ordering by CreDate and then
        // RowID keeps rows written within one timestamp in insertion order. With no rows the
        // result is an empty list.
        QSqlQuery q(srv.db());
        q.prepare(QStringLiteral("SELECT VINOld, VINNew, LiyangResult, SResult, CarTypeID FROM VINSearchLog "
                                 "WHERE CorpID = ? ORDER BY CreDate, RowID"));
        q.addBindValue(kDemoCorpGuid);
        q.exec();
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString(), q.value(4).toString()}
                       .join(u'|');
        return out;
    }

    // Declaration order matters: srv, ui and context are bound from client in default member
    // initialisers, which run in declaration order, so client must come first.
    testsupport::LoggedInClient client;
    testsupport::ServerFixture& srv = client.srv;
    testsupport::FakeUiServices& ui = client.ui;
    AppContext& context = client.context;
};

}  // namespace vehicletest
