/*
 * Answers the one SOAP operation this service offers. handle checks the SOAPAction against the
 * target namespace, pulls the keyword and page size out of the posted envelope, queries the
 * platform's part catalogue and wraps the matches, as a compact JSON array, in a response
 * envelope. Any request it rejects becomes a SOAP fault with status 500. mount puts handle behind
 * the POST route, reading the body within a size limit first and turning any exception from handle
 * into a Server fault.
 */
#include "server/Autocomplete.h"

#include "server/HttpGuards.h"
#include "server/Store.h"
#include "server/SqlLike.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <httplib.h>

namespace server {

namespace autocomplete {

namespace {

using namespace Qt::StringLiterals;

const QString kEnvelopeNs = u"http://schemas.xmlsoap.org/soap/envelope/"_s;
constexpr qsizetype kMaxKeyword = 100;

// The callback writes inside Body, and the envelope closes Body and Envelope after it.
// writeNamespace comes before the Envelope start, so the "s" prefix is declared on that element.
QByteArray envelope(const std::function<void(QXmlStreamWriter&)>& body)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(kEnvelopeNs, u"s"_s);
    w.writeStartElement(kEnvelopeNs, u"Envelope"_s);
    w.writeStartElement(kEnvelopeNs, u"Body"_s);
    body(w);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// The code is given without a prefix. "Client" is written as "s:Client".
Answer fault(const QString& code, const QString& text)
{
    Answer a;
    a.status = 500;
    a.body = envelope([&](QXmlStreamWriter& w) {
        w.writeStartElement(kEnvelopeNs, u"Fault"_s);
        w.writeTextElement(u"faultcode"_s, u"s:"_s + code);
        w.writeTextElement(u"faultstring"_s, text);
        w.writeEndElement();
    });
    return a;
}

}  // namespace

Answer handle(QSqlDatabase db, const QString& soapAction, const QByteArray& body, const QString& ns)
{
    // A quoted header such as "\"ns/IAutocomplete/GetResult\"" loses its quotes. A lone quote
    // character is kept, because both ends must be quotes and the size at least 2.
    QString action = soapAction.trimmed();
    if (action.size() >= 2 && action.startsWith(u'"') && action.endsWith(u'"'))
        action = action.mid(1, action.size() - 2);
    if (action != ns + u"IAutocomplete/GetResult"_s)
        return fault(u"Client"_s, u"未知的操作："_s + action);

    QXmlStreamReader r(body);
    QString keyword;
    QString pageText;
    bool inOperation = false;
    // Any element named GetResult turns on inOperation, whatever its namespace. The two parameters
    // are read only after that, and a later element of the same name overwrites an earlier one.
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == u"GetResult")
            inOperation = true;
        else if (inOperation && r.name() == u"keyworkd")
            keyword = r.readElementText();
        else if (inOperation && r.name() == u"pageSize")
            pageText = r.readElementText();
    }
    if (r.hasError() || !inOperation)
        return fault(u"Client"_s, u"请求格式不正确。"_s);
    bool ok = false;
    int pageSize = pageText.trimmed().toInt(&ok);
    // Example: "abc", "0" or "-3" gives 10, and "80" is capped at kMaxPageSize (50).
    if (!ok || pageSize <= 0)
        pageSize = 10;
    pageSize = std::min(pageSize, kMaxPageSize);
    // The keyword is trimmed and cut to 100 characters. An empty keyword gives "[]" without a
    // query.
    keyword = keyword.trimmed().left(kMaxKeyword);

    QJsonArray items;
    if (!keyword.isEmpty()) {
        // The parameters follow placeholder order: the contains pattern for WHERE, the exact name,
        // the prefix pattern, then LIMIT. For "bolt", "bolt" ranks 0, "bolt nut" ranks 1 and "hex
        // bolt" ranks 2, with ties broken by shorter name, SortOrder and then Name.
        QSqlQuery q = exec(db,
                           u"SELECT DocEntry, Name FROM PartCatalogue "
                           u"WHERE CorpGUID IS NULL AND "_s + likeMatch(db, u"Name"_s)
                               + u" ORDER BY CASE WHEN Name = ? THEN 0 WHEN "_s + likeMatch(db, u"Name"_s)
                               + u" THEN 1 ELSE 2 END, length(Name), SortOrder, Name LIMIT ?"_s,
                           {QVariant(likeContains(keyword)), QVariant(keyword), QVariant(likeEscaped(keyword) + u"%"_s), QVariant(pageSize)});
        while (q.next())
            items.append(QJsonObject{{u"Name"_s, q.value(1).toString()}, {u"DocEntry"_s, q.value(0).toString()}});
    }
    const QString json = QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact));
    Answer a;
    a.body = envelope([&](QXmlStreamWriter& w) {
        // GetResultResponse declares ns as its default namespace, so it and GetResultResult are in
        // ns rather than the envelope's namespace.
        w.writeStartElement(u"GetResultResponse"_s);
        w.writeDefaultNamespace(ns);
        w.writeTextElement(u"GetResultResult"_s, json);
        w.writeEndElement();
    });
    return a;
}

void mount(httplib::Server& http, Store& store, const QString& ns)
{
    // The store is captured by reference, so it must outlive the HTTP server. ns is captured by
    // copy.
    http.Post(R"(/Autocomplete\.svc)", [&store, ns](const httplib::Request& req, httplib::Response& res,
                                                     const httplib::ContentReader& reader) {
        std::string body;
        // An oversized or failed body read is answered by refuseBody, and handle never runs.
        if (const http::BodyRead read = http::readBody(reader, http::kSuggestBodyBytes, &body);
            read != http::BodyRead::Ok) {
            http::refuseBody(res, read);
            return;
        }
        Answer a;
        try {
            a = handle(store.db(), QString::fromStdString(req.get_header_value("SOAPAction")),
                       QByteArray::fromStdString(body), ns);
        } catch (const std::exception&) {
            a = fault(u"Server"_s, u"服务器处理失败，请稍后再试。"_s);
        }
        res.status = a.status;
        res.set_content(a.body.constData(), size_t(a.body.size()), "text/xml; charset=utf-8");
    });
}

}  // namespace autocomplete

}  // namespace server
