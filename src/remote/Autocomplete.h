#pragma once
// The part-name suggestion service: a SOAP service (document style) reached outside the remote-call layer. Only
// `GetResult` is used; its answer is a JSON array of {"Name", "DocEntry"} objects, read tolerantly by
// `parseSuggestions`. The envelope is written with an XML writer, so whatever the user typed arrives escaped.
//
//     auto proxy = GetIAutocomplete(false, QString());       // the endpoint from the settings
//     const auto reply = autocomplete::askSuggestions(*proxy, text, 10);  // what forms use: never raises
//
// The proxy's operations and `parseSuggestions` raise `AutocompleteError` on a failure (unreachable service, HTTP
// error, SOAP fault, unreadable answer); `askSuggestions` answers it instead. A call never waits longer than the
// time-out of the settings.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

class QSettings;

namespace autocomplete {

// The namespace the service's interface is registered under unless the settings name another.
inline const QString kDefaultNamespace = QStringLiteral("http://tempuri.org/");
// The data-contract namespace of CompositeType.
inline const QString kDefaultDataContractNamespace =
    QStringLiteral("http://schemas.datacontract.org/2004/07/Autocomplete");
inline const QString kServicePath = QStringLiteral("/Autocomplete.svc");

struct Settings {
    QUrl endpoint;                       // empty: kServicePath on the platform server
    QString targetNamespace = kDefaultNamespace;
    QString dataContractNamespace = kDefaultDataContractNamespace;
    int timeoutMs = 3000;                // suggestions come while the user types: never wait long

    // The group "Autocomplete" (keys Endpoint, Namespace, DataContractNamespace, TimeoutMs) of the settings.
    static Settings load(QSettings& settings);
    static Settings load();
    // The endpoint actually used: the configured one, else the service path on the platform server.
    QUrl effectiveEndpoint() const;
};

class AutocompleteError : public std::exception {
public:
    explicit AutocompleteError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// ---- The envelope and the answer (no network) --------------------------------------------------------------------
using SoapParam = std::pair<QString, QString>;  // element name, text content
// "<ns>IAutocomplete/<operation>"
QString soapAction(const QString& targetNamespace, const QString& operation);
// A SOAP 1.1 envelope whose body holds <operation xmlns="ns"><param>value</param>…</operation>.
QByteArray buildEnvelope(const QString& targetNamespace, const QString& operation, const QList<SoapParam>& params);
// The text of the first element named `resultElement` in the body. A SOAP fault raises its fault string; an
// answer that is not XML, or lacks the element, raises as well.
QString parseResultText(const QByteArray& body, const QString& resultElement);

struct Suggestion {
    QString Name;
    QString DocEntry;
    friend bool operator==(const Suggestion&, const Suggestion&) = default;
};
// The suggestions of a GetResult answer. Blank text: none. Anything but a JSON array raises; array elements
// that are not objects, or lack a usable "Name", are skipped; members of another type count as missing.
QList<Suggestion> parseSuggestions(const QString& json);

// ---- Transport ------------------------------------------------------------------------------------------------
struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QString error;  // set when no answer came (refused, timed out)
};
class ISoapTransport {
public:
    virtual ~ISoapTransport() = default;
    virtual HttpAnswer post(const QUrl& url, const QString& soapAction, const QByteArray& envelope, int timeoutMs) = 0;
};
// HTTP POST with QNetworkAccessManager; the calling thread's events (the user's typing too) keep flowing while
// it waits, so a caller may be entered again before its call returns.
class HttpSoapTransport : public ISoapTransport {
public:
    HttpAnswer post(const QUrl& url, const QString& soapAction, const QByteArray& envelope, int timeoutMs) override;
};

}  // namespace autocomplete

// ---- The service's interface --------------------------------------------------------------------------------------

// Members are sent only when assigned.
class CompositeType2 {
public:
    virtual ~CompositeType2() = default;
    bool BoolValue() const { return m_boolValue.value_or(false); }
    void setBoolValue(bool value) { m_boolValue = value; }
    bool BoolValue_Specified() const { return m_boolValue.has_value(); }
    QString StringValue() const { return m_stringValue.value_or(QString()); }
    void setStringValue(const QString& value) { m_stringValue = value; }
    bool StringValue_Specified() const { return m_stringValue.has_value(); }

private:
    std::optional<bool> m_boolValue;
    std::optional<QString> m_stringValue;
};
class CompositeType : public CompositeType2 {};

class IAutocomplete {
public:
    virtual ~IAutocomplete() = default;
    virtual QString GetData(int value) = 0;
    virtual CompositeType GetDataUsingDataContract(const CompositeType& composite) = 0;
    // `keyworkd` is the service's own spelling of the parameter; the answer is the JSON text of GetResultResult.
    virtual QString GetResult(const QString& keyworkd, int pageSize) = 0;
};

// A proxy for the service at `Addr` (empty: the endpoint of the settings). The WSDL flag only changes the
// default address (the endpoint followed by "?wsdl"); the operations are always posted to the endpoint itself.
// `HTTPRIO`: a transport to use (kept by the caller); null makes one that the proxy owns.
std::unique_ptr<IAutocomplete> GetIAutocomplete(bool UseWSDL = false, const QString& Addr = QString(),
                                                autocomplete::ISoapTransport* HTTPRIO = nullptr,
                                                const autocomplete::Settings& settings = autocomplete::Settings::load());

namespace autocomplete {

// One question for suggestions, answered like a business call instead of raising.
struct SuggestionReply {
    bool answered = false;         // the service answered a readable, not blank list
    QList<Suggestion> suggestions;  // when answered
    QString failure;               // why the call failed or its answer was unreadable (for the debug log)
};
SuggestionReply askSuggestions(IAutocomplete& service, const QString& text, int pageSize);

}  // namespace autocomplete
