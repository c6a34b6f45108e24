#pragma once
// A server test on the demo data, on the database its parameter names (ORVANE_ON_BOTH_DATABASES), with the demo
// workshop's administrator logged in: `srv` and the session `key`.

#include "tests/support/DemoAccounts.h"
#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace testsupport {

class DemoAdminTest : public ::testing::TestWithParam<Database> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(srv.startDemo(GetParam()));
        key = srv.login({demo::kCorpGuid, demo::kCorp, {}, demo::kAdmin, demo::kAdminPassword});
        ASSERT_FALSE(key.isEmpty());
    }

    ServerFixture srv;
    QString key;
};

}  // namespace testsupport
