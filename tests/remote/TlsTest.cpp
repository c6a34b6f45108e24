// Over https the client trusts the server only with a certificate it can verify: not a self-signed one by
// default, but one signed by an authority named in the settings.

#include "remote/RpcTransport.h"
#include "server/PlatformServer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class HttpsServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString openssl = QStandardPaths::findExecutable(u"openssl"_s);
        if (openssl.isEmpty())
            GTEST_SKIP() << "openssl is needed to make a test certificate";
        cert = dir.filePath(u"server.pem"_s);
        key = dir.filePath(u"server.key"_s);
        QProcess p;
        p.start(openssl, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, key,
                          u"-out"_s, cert, u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=127.0.0.1"_s, u"-addext"_s,
                          u"subjectAltName=IP:127.0.0.1,DNS:localhost"_s});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

        server::ServerOptions o;
        o.dbPath = dir.filePath(u"platform.db"_s);
        o.port = 0;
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
        if (srv)
            srv->stop();
    }
    remote::RemoteSettings settings() const
    {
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
    s.caCertificatesFile = cert;
    remote::HttpRpcTransport transport(s);
    const remote::RpcOutcome out = transport.execute(checkUpdate());
    ASSERT_TRUE(out.isReply()) << out.detail.toStdString();
    EXPECT_TRUE(out.reply.record().boolean(u"Result"));
}

}  // namespace
