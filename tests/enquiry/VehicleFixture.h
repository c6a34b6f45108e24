#pragma once
// The vehicle lookup forms against the real platform server with its demo data, logged in as the demo company's
// user; modal dialogs and message boxes go through the fake UI services.

#include "remote/AppContext.h"
#include "remote/ProcessState.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FakeUiServices.h"
#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace vehicletest {

inline const QString kDemoCorpGuid = QStringLiteral("5B0F3C2E-8A41-4D6B-9E27-3C1A7F4D2B60");
inline const QString kModelSingle = QStringLiteral("CA000000-0000-4000-8000-000000000101");
inline const QString kModelTwinA = QStringLiteral("CA000000-0000-4000-8000-000000000201");
inline const QString kCustomModel = QStringLiteral("CB000000-0000-4000-8000-000000000001");
inline const QString kVehicleTwin = QStringLiteral("CD000000-0000-4000-8000-000000000001");
inline const QString kVehicleCustom = QStringLiteral("CD000000-0000-4000-8000-000000000002");
inline const QString kVehicleCorrected = QStringLiteral("CD000000-0000-4000-8000-000000000003");

class VehicleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTerminateRequest();
        srv.options().demo = true;
        ASSERT_TRUE(srv.start());
        context.uiServices = &ui;
        remote::RemoteSettings settings;
        settings.host = srv.host();
        settings.port = quint16(srv.port());
        remoteAccess = std::make_unique<TdmRemoteAccess>(
            context, std::make_unique<remote::HttpRpcTransport>(settings),
            std::make_unique<remote::TcpConnectivityProbe>(settings.host, settings.port), settings);
        context.remoteAccess = remoteAccess.get();
        setAppContext(&context);
        ASSERT_TRUE(remoteAccess->UserLoginOperate(testsupport::demo::kCorp, testsupport::demo::kUser,
                                                   testsupport::demo::kUserPassword))
            << qPrintable(ui.lastText());
        ui.clear();
    }
    void TearDown() override
    {
        setAppContext(nullptr);
        ResetTerminateRequest();
    }

    // The log rows of the company, newest last: "VINOld|VINNew|LiyangResult|SResult|CarTypeID".
    QStringList logRows()
    {
        QStringList out;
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

    testsupport::ServerFixture srv;
    testsupport::FakeUiServices ui;
    AppContext context;
    std::unique_ptr<TdmRemoteAccess> remoteAccess;
};

}  // namespace vehicletest
