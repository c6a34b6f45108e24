/*
 * Calls the suggestion SOAP service. Settings come from an INI group with defaults. Envelopes are
 * written with a QXmlStreamWriter and answers read with a QXmlStreamReader. A blocking HTTP
 * transport spins a local event loop under a guard timer. The proxy posts each operation through a
 * transport and turns HTTP errors and faults into AutocompleteError. GetIAutocomplete picks the
 * address and the transport. askSuggestions turns the raised error into a reply value.
 */
#include "remote/Autocomplete.h"

#include "remote/RemoteSettings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>

namespace autocomplete {

namespace {

const QString kSoapEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kInterface = QStringLiteral("IAutocomplete/");

}  // namespace

// ---- Settings -----------------------------------------------------------------------------------------------------

Settings Settings::load(QSettings& s)
{
    // Each absent or blank key keeps its default in out.
    Settings out;
    s.beginGroup(QStringLiteral("Autocomplete"));
    const QString endpoint = s.value(QStringLiteral("Endpoint")).toString().trimmed();
    if (!endpoint.isEmpty())
        out.endpoint = QUrl(endpoint);
    const QString ns = s.value(QStringLiteral("Namespace")).toString().trimmed();
    if (!ns.isEmpty())
        out.targetNamespace = ns;
    const QString dc = s.value(QStringLiteral("DataContractNamespace")).toString().trimmed();
    if (!dc.isEmpty())
        out.dataContractNamespace = dc;
    bool ok = false;
    const int timeout = s.value(QStringLiteral("TimeoutMs")).toInt(&ok);
    // Only a positive integer replaces the timeout: "abc", 0 or -5 leave 3000.
    if (ok && timeout > 0)
        out.timeoutMs = timeout;
    s.endGroup();
    return out;
}

Settings Settings::load()
{
    // The program's own settings file, beside the server's address.
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("orvane"), QStringLiteral("orvane"));
    return load(s);
}

QUrl Settings::effectiveEndpoint() const
{
    // An empty endpoint falls back to kServicePath on the server named by RemoteSettings.
    if (endpoint.isValid() && !endpoint.isEmpty())
        return endpoint;
    return remote::RemoteSettings::load().urlFor(kServicePath);
}

// ---- Envelope -----------------------------------------------------------------------------------------------------

QString soapAction(const QString& targetNamespace, const QString& operation)
{
    return targetNamespace + kInterface + operation;
}

namespace {

QByteArray writeEnvelope(const QString& targetNamespace, const QString& operation,
                         const std::function<void(QXmlStreamWriter&)>& writeParams)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(kSoapEnvelopeNs, QStringLiteral("s"));
    w.writeStartElement(kSoapEnvelopeNs, QStringLiteral("Envelope"));
    w.writeStartElement(kSoapEnvelopeNs, QStringLiteral("Body"));
    // The operation element gets no prefix; the default namespace declared on it next puts it and
    // every unprefixed child written by writeParams into targetNamespace.
    w.writeStartElement(operation);
    w.writeDefaultNamespace(targetNamespace);
    writeParams(w);
    // These three ends close the operation, Body and Envelope, in that order.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

}  // namespace

QByteArray buildEnvelope(const QString& targetNamespace, const QString& operation, const QList<SoapParam>& params)
{
    return writeEnvelope(targetNamespace, operation, [&](QXmlStreamWriter& w) {
        for (const SoapParam& p : params)
            w.writeTextElement(p.first, p.second);
    });
}

QString parseResultText(const QByteArray& body, const QString& resultElement)
{
    QXmlStreamReader r(body);
    // inFault is never cleared, so no result element after a Fault start is returned.
    bool inFault = false;
    QString faultString;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const QStringView name = r.name();
        if (name == u"Fault") {
            inFault = true;
        } else if (inFault && (name == u"faultstring" || name == u"Text")) {
            // faultstring is the SOAP 1.1 fault text and Text the SOAP 1.2 reason text; if both
            // appear, the later one is kept.
            faultString = r.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (!inFault && name == resultElement) {
            // The first matching element wins; IncludeChildElements joins the text of any nested
            // elements.
            return r.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    // Faults are checked first, then XML errors, then the missing element: a truncated body with
    // no fault raises "unreadable answer".
    if (inFault)
        throw AutocompleteError(faultString.isEmpty() ? QStringLiteral("SOAP fault") : faultString);
    if (r.hasError())
        throw AutocompleteError(QStringLiteral("unreadable answer: ") + r.errorString());
    throw AutocompleteError(QStringLiteral("the answer has no ") + resultElement);
}

QList<Suggestion> parseSuggestions(const QString& json)
{
    QList<Suggestion> out;
    // A blank answer means no suggestions, not an error.
    if (json.trimmed().isEmpty())
        return out;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw AutocompleteError(QStringLiteral("unreadable suggestions: ") + error.errorString());
    if (!doc.isArray())
        throw AutocompleteError(QStringLiteral("the suggestions are not a list"));
    const QJsonArray items = doc.array();
    for (const QJsonValue& item : items) {
        // For example, [{"Name":" "}, 5, {"Name":"A","DocEntry":7}] gives one suggestion "A" with
        // an empty DocEntry, because a number's toString is empty.
        if (!item.isObject())
            continue;
        const QJsonObject o = item.toObject();
        Suggestion s;
        s.Name = o.value(QStringLiteral("Name")).toString();
        s.DocEntry = o.value(QStringLiteral("DocEntry")).toString();
        if (s.Name.trimmed().isEmpty())
            continue;
        out.append(s);
    }
    return out;
}

// ---- Transport ----------------------------------------------------------------------------------------------------

HttpAnswer HttpSoapTransport::post(const QUrl& url, const QString& action, const QByteArray& envelope, int timeoutMs)
{
    HttpAnswer answer;
    // The manager lives only for this call, and so does the request it sends.
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    request.setRawHeader(QByteArrayLiteral("SOAPAction"), QByteArray('"' + action.toUtf8() + '"'));
    // Qt aborts a transfer that stalls this long; the guard below fires 500 ms later in any case,
    // so 3000 gives a hard limit of 3500 ms.
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.post(request, envelope);
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    // Both connections exist before the isFinished check, so a finish that comes during the loop
    // is not missed.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
        reply->abort();
        loop.quit();
    });
    guard.start(timeoutMs + 500);
    // The window stays live while the service answers: the user goes on typing.
    if (!reply->isFinished())
        loop.exec();
    // The status stays 0 when no HTTP response arrived, including after the guard's abort.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    // A SOAP fault comes with status 500 and a body: that is an answer, not a lost connection.
    if (answer.status == 0)
        answer.error = reply->errorString().isEmpty() ? QStringLiteral("no answer") : reply->errorString();
    reply->deleteLater();
    return answer;
}

}  // namespace autocomplete

// ---- Proxy --------------------------------------------------------------------------------------------------------

namespace {

using namespace autocomplete;

class AutocompleteProxy : public IAutocomplete {
public:
    AutocompleteProxy(QUrl endpoint, Settings settings, ISoapTransport* transport,
                      std::unique_ptr<ISoapTransport> owned)
        : m_endpoint(std::move(endpoint)), m_settings(std::move(settings)), m_transport(transport),
          m_owned(std::move(owned))
    {
        // A caller's transport is used without being owned; only when it is null does the owned
        // one serve.
        if (!m_transport)
            m_transport = m_owned.get();
    }

    QString GetData(int value) override
    {
        return call(QStringLiteral("GetData"), {{QStringLiteral("value"), QString::number(value)}},
                    QStringLiteral("GetDataResult"));
    }

    CompositeType GetDataUsingDataContract(const CompositeType& composite) override
    {
        // The members live in the data-contract namespace; only assigned ones are sent.
        const QByteArray envelope = writeEnvelope(
            m_settings.targetNamespace, QStringLiteral("GetDataUsingDataContract"), [&](QXmlStreamWriter& w) {
                // For example, a composite with only StringValue assigned sends just
                // <StringValue>.
                w.writeStartElement(QStringLiteral("composite"));
                w.writeDefaultNamespace(m_settings.dataContractNamespace);
                if (composite.BoolValue_Specified())
                    w.writeTextElement(QStringLiteral("BoolValue"),
                                       composite.BoolValue() ? QStringLiteral("true") : QStringLiteral("false"));
                if (composite.StringValue_Specified())
                    w.writeTextElement(QStringLiteral("StringValue"), composite.StringValue());
                w.writeEndElement();
            });
        const QByteArray body = send(QStringLiteral("GetDataUsingDataContract"), envelope);
        CompositeType out;
        QXmlStreamReader r(body);
        bool inResult = false;
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement())
                continue;
            if (r.name() == u"Fault")
                parseResultText(body, QStringLiteral("GetDataUsingDataContractResult"));  // raises the fault
            // Members count only after the result element has started; members the answer omits
            // stay unassigned in out.
            if (r.name() == u"GetDataUsingDataContractResult")
                inResult = true;
            else if (inResult && r.name() == u"BoolValue")
                out.setBoolValue(r.readElementText() == u"true");
            else if (inResult && r.name() == u"StringValue")
                out.setStringValue(r.readElementText());
        }
        // A body without the result element gives an empty CompositeType rather than an error.
        return out;
    }

    QString GetResult(const QString& keyworkd, int pageSize) override
    {
        return call(QStringLiteral("GetResult"),
                    {{QStringLiteral("keyworkd"), keyworkd}, {QStringLiteral("pageSize"), QString::number(pageSize)}},
                    QStringLiteral("GetResultResult"));
    }

private:
    QString call(const QString& operation, const QList<SoapParam>& params, const QString& resultElement)
    {
        const QByteArray body = send(operation, buildEnvelope(m_settings.targetNamespace, operation, params));
        // Send raises for transport or HTTP failures; this raises for faults and missing results.
        return parseResultText(body, resultElement);
    }

    QByteArray send(const QString& operation, const QByteArray& envelope)
    {
        const HttpAnswer answer =
            m_transport->post(m_endpoint, soapAction(m_settings.targetNamespace, operation), envelope,
                              m_settings.timeoutMs);
        // A transport error is reported before the status is looked at.
        if (!answer.error.isEmpty())
            throw AutocompleteError(QStringLiteral("suggestion service unreachable: ") + answer.error);
        // A fault arrives with an error status and its own text; any other error status has nothing to read.
        if (answer.status != 200 && !answer.body.contains("Fault"))
            throw AutocompleteError(QStringLiteral("suggestion service answered HTTP %1").arg(answer.status));
        return answer.body;
    }

    QUrl m_endpoint;
    Settings m_settings;
    ISoapTransport* m_transport = nullptr;
    std::unique_ptr<ISoapTransport> m_owned;
};

}  // namespace

std::unique_ptr<IAutocomplete> GetIAutocomplete(bool UseWSDL, const QString& Addr, ISoapTransport* HTTPRIO,
                                                const Settings& settings)
{
    // An explicit Addr wins. When it is empty, the settings' endpoint is used, with "?wsdl" added
    // under UseWSDL, and that suffix is removed again just below.
    QString address = Addr.trimmed();
    if (address.isEmpty()) {
        address = settings.effectiveEndpoint().toString();
        if (UseWSDL)
            address += QStringLiteral("?wsdl");
    }
    // The service description is not needed to call it: the operations go to the endpoint itself.
    if (UseWSDL && address.endsWith(QStringLiteral("?wsdl"), Qt::CaseInsensitive))
        address.chop(5);
    std::unique_ptr<ISoapTransport> owned;
    // The proxy receives both pointers; its constructor uses the owned one only when HTTPRIO is
    // null.
    if (!HTTPRIO)
        owned = std::make_unique<HttpSoapTransport>();
    return std::make_unique<AutocompleteProxy>(QUrl(address), settings, HTTPRIO, std::move(owned));
}

namespace autocomplete {

SuggestionReply askSuggestions(IAutocomplete& service, const QString& text, int pageSize)
{
    SuggestionReply reply;
    // A blank answer returns with answered false and no failure. Only AutocompleteError is caught;
    // any other exception leaves this function.
    try {
        const QString answer = service.GetResult(text, pageSize);
        if (answer.trimmed().isEmpty())
            return reply;
        reply.suggestions = parseSuggestions(answer);
        reply.answered = true;
    } catch (const AutocompleteError& e) {
        reply.failure = e.message();
    }
    return reply;
}

}  // namespace autocomplete
