// The debug log: only with ORVANE_DEBUG=1, and never a text that mentions a password.
#include "remote/uTools.h"
#include "tests/support/CaptureStderr.h"

#include <QFile>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

using testsupport::captureStderr;

// DebugEnv sets ORVANE_DEBUG for one scope, or removes it when given null, and removes it again on
// destruction. No case or later test inherits the switch.
struct DebugEnv {
    explicit DebugEnv(const char* value)
    {
        if (value)
            qputenv("ORVANE_DEBUG", value);
        else
            qunsetenv("ORVANE_DEBUG");
    }
    ~DebugEnv() { qunsetenv("ORVANE_DEBUG"); }
};

} // namespace

TEST(DebugLog, WritesOnlyWhenSwitchedOnAndNeverPasswords)
{
    {
        DebugEnv env("1");
        const QByteArray out = captureStderr([] {
            DebugLog(QStringLiteral("GetData BusinessName=GetInquiryDocumentsNew DataAction=10"));
            // Two lines, the password on the second. The user code "admin" on the first line must
            // vanish too, so a message that names a password is dropped whole rather than masked.
            DebugLog(QStringLiteral("Login UserCode=admin\r\nPassword=secret1"));
            DebugLog(QStringLiteral("UpdateData UserPass=secret2"));
            // An upper-case key must be caught as well, so the password check ignores case.
            DebugLog(QStringLiteral("PASSWORD=secret3"));
        });
        EXPECT_TRUE(out.contains("BusinessName=GetInquiryDocumentsNew")) << out.constData();
        for (const char* secret : {"secret1", "secret2", "secret3", "admin"})
            EXPECT_FALSE(out.contains(secret)) << secret;
    }
    // Only "1" turns logging on. An unset variable, "0" and "yes" must each leave stderr empty.
    for (const char* off : {static_cast<const char*>(nullptr), "0", "yes"}) {
        DebugEnv env(off);
        const QByteArray out = captureStderr([] { DebugLog(QStringLiteral("GetData DataAction=1")); });
        EXPECT_TRUE(out.isEmpty()) << (off ? off : "unset");
    }
}
