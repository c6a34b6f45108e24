// Over https the client trusts the server only with a certificate it can verify: not a self-signed one by
// default, but one signed by an authority named in the settings.

#include "remote/RpcTransport.h"
#include "server/PlatformServer.h"
#include "tests/support/TestCertificate.h"

#include <QTemporaryDir>


#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class HttpsServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // When the helper reports it was skipped, the whole test is skipped with its reason; any
        // other error fails the setup before a server is built, so cert and key are only set from
        // a usable pair.
        const testsupport::TestCertificate made = testsupport::makeTestCertificate(dir.path());
        if (made.skipped)
            GTEST_SKIP() << made.error.toStdString();
        ASSERT_TRUE(made.error.isEmpty()) << made.error.toStdString();
        cert = made.cert;
        key = made.key;

        server::ServerOptions o;
        o.dbPath = dir.filePath(u"platform.db"_s);
        // Port 0 lets the system choose a free port; settings() later reads the bound one through
        // srv->port(), which is why start() has to succeed first.
        o.port = 0;
        // Handing the server both a certificate and a key is what makes it serve over TLS, which
        // the isTls assertion after start() confirms.
        o.certFile = cert;
        o.keyFile = key;
        o.quiet = true;
        o.threads = 2;
        srv = std::make_unique<server::PlatformServer>(o);
        QString error;
        ASSERT_TRUE(srv->start(&error)) << error.toStdString();
        ASSERT_TRUE(srv->isTls());
    }
    void TearDown() override
    {
        // srv stays null when SetUp skipped or failed before constructing it, so stop() is only
        // called on a server that exists.
        if (srv)
            srv->stop();
    }
    remote::RemoteSettings settings() const
    {
        // No CA file is named here, so by default the server's own certificate cannot be verified
        // by the client.
        remote::RemoteSettings s;
        s.scheme = u"https"_s;
        s.host = u"127.0.0.1"_s;
        s.port = quint16(srv->port());
        return s;
    }
    static remote::RpcCall checkUpdate()
    {
        return remote::RpcCall{remote::kSystemModule, u"CheckUpdate"_s, rpc::Record{{u"Code"_s, u"KH"_s}},
                               remote::newRequestId()};
    }

    QTemporaryDir dir;
    QString cert, key;
    std::unique_ptr<server::PlatformServer> srv;
};

TEST_F(HttpsServer, UnverifiableCertificateIsRefused)
{
    remote::HttpRpcTransport transport(settings());
    const remote::RpcOutcome out = transport.execute(checkUpdate());
    EXPECT_TRUE(out.isTransportFailure());
    EXPECT_EQ(transport.postCount(), 1);  // not posted again: the certificate would not become trustworthy
}

TEST_F(HttpsServer, CertificateOfANamedAuthorityIsAccepted)
{
    remote::RemoteSettings s = settings();
    // Naming the server's own certificate as the authority file makes it verifiable, so the call
    // reaches the server and gets a reply whose Result is true.
    s.caCertificatesFile = cert;
    remote::HttpRpcTransport transport(s);
    const remote::RpcOutcome out = transport.execute(checkUpdate());
    ASSERT_TRUE(out.isReply()) << out.detail.toStdString();
    EXPECT_TRUE(out.reply.record().boolean(u"Result"));
}

}  // namespace
