// The part-name suggestion proxy: the envelope it posts, how it reads answers, faults and broken answers, and a
// round trip against the server's "/Autocomplete.svc" over the catalogue of the demo data.

#include "remote/Autocomplete.h"
#include "server/Autocomplete.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ServerFixture.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the network: post keeps the URL, SOAP action and envelope it was given and returns
// whatever answer the test has set. It ignores its int argument.
class RecordingTransport : public autocomplete::ISoapTransport {
public:
    autocomplete::HttpAnswer answer;
    QUrl url;
    QString action;
    QByteArray envelope;
    autocomplete::HttpAnswer post(const QUrl& u, const QString& a, const QByteArray& e, int) override
    {
        url = u;
        action = a;
        envelope = e;
        return answer;
    }
};

QByteArray resultEnvelope(const QString& json)
{
    // Wraps the JSON in the SOAP response body the proxy reads. The JSON is HTML-escaped so that
    // quotes, angle brackets and ampersands survive as XML text, for example {"Name"} becomes
    // {&quot;Name&quot;} while [] is unchanged.
    return u"<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
           u"<GetResultResponse xmlns=\"http://tempuri.org/\"><GetResultResult>"_s
               .toUtf8() +
           json.toHtmlEscaped().toUtf8() + "</GetResultResult></GetResultResponse></s:Body></s:Envelope>";
}

// Only the endpoint and a 5000 ms timeout are set; every other field keeps its default.
autocomplete::Settings testSettings(const QString& endpoint)
{
    autocomplete::Settings s;
    s.endpoint = QUrl(endpoint);
    s.timeoutMs = 5000;
    return s;
}

}  // namespace

// The keyword carries <, & and >, so the envelope must show them as entities inside the request
// element, and the [] answer comes back as the same text.
TEST(AutocompleteProxy, PostsTheDocumentEnvelopeWithTheKeywordEscaped)
{
    RecordingTransport net;
    net.answer.status = 200;
    net.answer.body = resultEnvelope(u"[]"_s);
    // With no caller address, the endpoint comes from the settings, and the recording transport
    // answers in place of any network.
    auto proxy = GetIAutocomplete(false, QString(), &net, testSettings(u"http://127.0.0.1:9/Autocomplete.svc"_s));
    EXPECT_EQ(proxy->GetResult(u"刹车<&>片"_s, 10), u"[]"_s);

    EXPECT_EQ(net.url, QUrl(u"http://127.0.0.1:9/Autocomplete.svc"_s));
    EXPECT_EQ(net.action, u"http://tempuri.org/IAutocomplete/GetResult"_s);
    const QString body = QString::fromUtf8(net.envelope);
    EXPECT_TRUE(body.contains(u"<GetResult xmlns=\"http://tempuri.org/\"><keyworkd>刹车&lt;&amp;&gt;片</keyworkd>"
                              u"<pageSize>10</pageSize></GetResult>"_s))
        << body.toStdString();
    EXPECT_TRUE(body.contains(u"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"_s));
}

TEST(AutocompleteProxy, NamespaceAndEndpointAreSettings)
{
    RecordingTransport net;
    net.answer.status = 200;
    net.answer.body = resultEnvelope(u"[]"_s);
    autocomplete::Settings s = testSettings(u"http://127.0.0.1:9/x.svc"_s);
    // A custom namespace changes both the SOAP action prefix and the xmlns of the request element.
    s.targetNamespace = u"urn:parts/"_s;
    GetIAutocomplete(false, QString(), &net, s)->GetResult(u"灯"_s, 5);
    EXPECT_EQ(net.action, u"urn:parts/IAutocomplete/GetResult"_s);
    EXPECT_TRUE(net.envelope.contains("<GetResult xmlns=\"urn:parts/\">"));
    // An address given by the caller wins; with the WSDL flag its "?wsdl" is not posted to.
    GetIAutocomplete(true, u"http://127.0.0.1:9/a.svc?wsdl"_s, &net, s)->GetResult(u"灯"_s, 5);
    // The caller's path replaces the one from the settings, and only the query is dropped.
    EXPECT_EQ(net.url, QUrl(u"http://127.0.0.1:9/a.svc"_s));
}

TEST(AutocompleteProxy, ReadsSuggestionsTolerantly)
{
    // Six elements in, three out. Elements that are not objects, such as 42, and objects without a
    // string Name are dropped, while a DocEntry that is missing or not a string becomes empty
    // without dropping the item.
    const auto items = autocomplete::parseSuggestions(
        u"[{\"Name\":\"刹车片\",\"DocEntry\":\"A-1\"},{\"Name\":\"刹车盘\"},{\"DocEntry\":\"no-name\"},42,"
        u"{\"Name\":7,\"DocEntry\":\"B\"},{\"Name\":\"火花塞\",\"DocEntry\":9}]"_s);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], (autocomplete::Suggestion{u"刹车片"_s, u"A-1"_s}));
    EXPECT_EQ(items[1], (autocomplete::Suggestion{u"刹车盘"_s, QString()}));
    EXPECT_EQ(items[2], (autocomplete::Suggestion{u"火花塞"_s, QString()}));
    // Blank text yields an empty list rather than an error.
    EXPECT_TRUE(autocomplete::parseSuggestions(u"  "_s).isEmpty());
}

TEST(AutocompleteProxy, FaultsAndBrokenAnswersBecomeErrors)
{
    RecordingTransport net;
    auto proxy = GetIAutocomplete(false, QString(), &net, testSettings(u"http://127.0.0.1:9/Autocomplete.svc"_s));

    // A 500 answer carrying a SOAP Fault raises, and the error's message is the faultstring text.
    net.answer.status = 500;
    net.answer.body =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
        "<faultcode>s:Server</faultcode><faultstring>catalogue offline</faultstring></s:Fault></s:Body></s:Envelope>";
    try {
        proxy->GetResult(u"灯"_s, 10);
        FAIL() << "a fault must raise";
    } catch (const autocomplete::AutocompleteError& e) {
        EXPECT_EQ(e.message(), u"catalogue offline"_s);
    }

    // Resetting the answer clears the status and body left by the previous case, so only the
    // transport error is set.
    net.answer = {};
    net.answer.error = u"Connection refused"_s;
    EXPECT_THROW(proxy->GetResult(u"灯"_s, 10), autocomplete::AutocompleteError);

    net.answer = {};
    net.answer.status = 200;
    // A 200 status alone is not enough: a body that is not XML still raises.
    net.answer.body = "<not-xml";
    EXPECT_THROW(proxy->GetResult(u"灯"_s, 10), autocomplete::AutocompleteError);

    // A non-200 status with an HTML body raises too.
    net.answer.status = 404;
    net.answer.body = "<html>gone</html>";
    EXPECT_THROW(proxy->GetResult(u"灯"_s, 10), autocomplete::AutocompleteError);

    // A well-formed envelope whose JSON is broken: the text arrives, reading it raises.
    net.answer.status = 200;
    net.answer.body = resultEnvelope(u"[{\"Name\":\"刹车"_s);
    // GetResult does not check the JSON; it returns the text, and only parseSuggestions raises.
    const QString text = proxy->GetResult(u"灯"_s, 10);
    EXPECT_THROW(autocomplete::parseSuggestions(text), autocomplete::AutocompleteError);
    // A single JSON object instead of an array also raises.
    EXPECT_THROW(autocomplete::parseSuggestions(u"{\"Name\":\"刹车片\"}"_s), autocomplete::AutocompleteError);
}

// ---- Against the server ---------------------------------------------------------------------------------------------

// The platform server itself answers "/Autocomplete.svc" beside its remote functions.
class AutocompleteServer : public ::testing::Test {
protected:
    // Demo data gives the server a catalogue to search. The endpoint is built only after start
    // succeeds, using the port the fixture reports.
    void SetUp() override
    {
        srv.options().demo = true;
        ASSERT_TRUE(srv.start());
        settings = testSettings(u"http://127.0.0.1:%1/Autocomplete.svc"_s.arg(srv.port()));
    }

    testsupport::ServerFixture srv;
    autocomplete::Settings settings;
};

TEST_F(AutocompleteServer, SuggestsCatalogueNamesStartingWithTheKeywordFirst)
{
    // With no transport passed, the proxy posts over HTTP to the fixture's server.
    auto proxy = GetIAutocomplete(false, QString(), nullptr, settings);
    const auto items = autocomplete::parseSuggestions(proxy->GetResult(u"刹车"_s, 4));
    // The page size of 4 caps the answer, and every returned name begins with the keyword.
    ASSERT_EQ(items.size(), 4);
    for (const auto& item : items) {
        EXPECT_TRUE(item.Name.startsWith(u"刹车"_s)) << item.Name.toStdString();
        EXPECT_EQ(item.DocEntry.size(), 36);
    }
    EXPECT_EQ(items[0].Name, u"刹车片"_s);

    // Four results under a page size of 10 means the count here is the number of matches, not the
    // cap.
    const auto inner = autocomplete::parseSuggestions(proxy->GetResult(u"滤清器"_s, 10));
    EXPECT_EQ(inner.size(), 4);
}

TEST_F(AutocompleteServer, HostileKeywordsAreOnlyText)
{
    auto proxy = GetIAutocomplete(false, QString(), nullptr, settings);
    // The row count is taken before the loop. Equal afterwards and above zero shows the keywords
    // neither changed the table nor were tried against an empty one.
    const int before = srv.count(u"PartCatalogue"_s);
    // Wildcard characters, quotes and a fragment of the request's own XML must each yield no
    // suggestions, so each is matched as literal text.
    for (const QString& keyword : {u"%"_s, u"_"_s, u"' OR 1=1 --"_s, u"</keyworkd><pageSize>999</pageSize>"_s,
                                   u"'; DROP TABLE PartCatalogue; --"_s})
        EXPECT_TRUE(autocomplete::parseSuggestions(proxy->GetResult(keyword, 10)).isEmpty()) << keyword.toStdString();
    EXPECT_EQ(srv.count(u"PartCatalogue"_s), before);
    EXPECT_GT(before, 0);
}

TEST_F(AutocompleteServer, AnOperationTheServiceDoesNotKnowIsAFault)
{
    auto proxy = GetIAutocomplete(false, QString(), nullptr, settings);
    // An operation the service does not answer comes back as a fault and surfaces as
    // AutocompleteError, and so does a namespace the server does not use.
    EXPECT_THROW(proxy->GetData(3), autocomplete::AutocompleteError);
    autocomplete::Settings wrongNs = settings;
    wrongNs.targetNamespace = u"urn:other/"_s;
    EXPECT_THROW(GetIAutocomplete(false, QString(), nullptr, wrongNs)->GetResult(u"刹车"_s, 10),
                 autocomplete::AutocompleteError);
}

TEST_F(AutocompleteServer, AnUnreachableServiceIsAnError)
{
    // Port 1 is expected to refuse the connection, and the 2000 ms timeout bounds the wait if it
    // does not.
    autocomplete::Settings s = testSettings(u"http://127.0.0.1:1/Autocomplete.svc"_s);
    s.timeoutMs = 2000;
    EXPECT_THROW(GetIAutocomplete(false, QString(), nullptr, s)->GetResult(u"刹车"_s, 10),
                 autocomplete::AutocompleteError);
}

TEST(AutocompleteSettings, EndpointNamespaceAndTimeOutComeFromTheSettingsFile)
{
    // The temporary directory gives a fresh ini path, so the first load finds no keys and returns
    // the defaults.
    QTemporaryDir dir;
    QSettings file(dir.filePath(u"orvane.ini"_s), QSettings::IniFormat);
    autocomplete::Settings defaults = autocomplete::Settings::load(file);
    EXPECT_EQ(defaults.targetNamespace, u"http://tempuri.org/"_s);
    EXPECT_TRUE(defaults.effectiveEndpoint().path().endsWith(u"/Autocomplete.svc"_s));

    // The three keys live under the Autocomplete group, and load reads them back from the same
    // QSettings object.
    file.setValue(u"Autocomplete/Endpoint"_s, u"https://parts.example.invalid/svc/Autocomplete.svc"_s);
    file.setValue(u"Autocomplete/Namespace"_s, u"urn:parts/"_s);
    file.setValue(u"Autocomplete/TimeoutMs"_s, 1500);
    const autocomplete::Settings s = autocomplete::Settings::load(file);
    EXPECT_EQ(s.effectiveEndpoint(), QUrl(u"https://parts.example.invalid/svc/Autocomplete.svc"_s));
    EXPECT_EQ(s.targetNamespace, u"urn:parts/"_s);
    EXPECT_EQ(s.timeoutMs, 1500);
}
