// How an answer leaves the server: compressed for a client that reads "deflate", except a small one, which goes as
// it is when the client takes that too (it fits one packet either way); a client that declines the plain form gets
// even a small answer compressed. Our own transport reads either.

#include "tests/server/ServerPaths.h"
#include "tests/server/TestArea.h"
#include "platform/core/RpcCodec.h"
#include "remote/RpcTransport.h"
#include "tests/support/ServerFixture.h"

#include <httplib.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class SmallReply : public ::testing::Test {
protected:
    void SetUp() override
    {
        srv.options().registerAreas = [](server::Registry& r) { servertest::registerTestArea(r); };
        ASSERT_TRUE(srv.start());
        key = srv.login(srv.addAccount(u"3100000088"_s, u"keepr"_s, u"Pw-small-1"_s));
        ASSERT_FALSE(key.isEmpty());
    }

    // The echo business answers its parameter back: `text` sets the answer's size.
    rpc::Record echoParams(const QString& text) const
    {
        return {{u"BusinessName"_s, rpc::Value(u"TestEcho"_s)},
                {u"Params"_s, rpc::Value(u"Text="_s + text)},
                {u"SessionKey"_s, rpc::Value(key)}};
    }

    testsupport::ServerFixture srv;
    QString key;
};

TEST_F(SmallReply, ASmallAnswerGoesAsItIsUnlessTheClientDeclinesThat)
{
    struct Case {
        const char* acceptEncoding;  // nullptr: no header
        int textChars;
        bool deflated;
    };
    const Case cases[] = {
        {"deflate", 10, false},
        {"deflate", 4000, true},
        {"deflate, identity;q=0", 10, true},
        {"deflate;q=1, *;q=0", 10, true},
        {"deflate;q=0", 4000, false},
        {nullptr, 4000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.acceptEncoding ? c.acceptEncoding : "(none)") + " / " + std::to_string(c.textChars));
        const QString text(c.textChars, u'x');
        const QByteArray body = rpc::encodeRequestBody(rpc::Request{rpc::Value(u"S-1"_s), u"GetData"_s, echoParams(text)});
        httplib::Client http("127.0.0.1", srv.port());
        http.set_decompress(false);
        httplib::Headers headers{{"Content-Encoding", rpc::kContentEncoding}};
        if (c.acceptEncoding)
            headers.emplace("Accept-Encoding", c.acceptEncoding);
        const auto res = http.Post("/$Business", headers, body.constData(), size_t(body.size()), rpc::kContentType);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
        EXPECT_EQ(res->has_header("Content-Encoding"), c.deflated);
        if (c.deflated) {
            EXPECT_EQ(res->get_header_value("Content-Encoding"), rpc::kContentEncoding);
        }
        const QByteArray bytes = QByteArray::fromStdString(res->body);
        EXPECT_EQ(rpc::isZlibStream(bytes), c.deflated);
        const auto reply = rpc::decodeReplyBody(bytes, c.deflated);
        ASSERT_TRUE(reply) << reply.error.toStdString();
        const rpc::Table echoed = testsupport::ServerFixture::dataset(reply->result.record(), 0);
        EXPECT_EQ(testsupport::cell(echoed, 0, u"Value"), text);
    }
}

TEST_F(SmallReply, OurTransportReadsSmallAndLargeAnswers)
{
    remote::RemoteSettings settings;
    settings.host = srv.host();
    settings.port = quint16(srv.port());
    remote::HttpRpcTransport transport(settings);
    for (const int chars : {10, 4000}) {
        const QString text(chars, u'y');
        const remote::RpcOutcome out = transport.execute(remote::RpcCall{kBusiness, u"GetData"_s, echoParams(text), {}});
        ASSERT_TRUE(out.isReply()) << chars;
        EXPECT_EQ(testsupport::cell(testsupport::ServerFixture::dataset(out.reply.record(), 0), 0, u"Value"), text);
    }
}

}  // namespace
