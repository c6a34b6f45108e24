#pragma once
// The part-name suggestion service: SOAP 1.1, document style, on "/Autocomplete.svc". Its one operation in use,
// GetResult(keyworkd, pageSize), answers in GetResultResult a JSON array of {"Name", "DocEntry"} from the parts
// catalogue (areas/PartCatalogueArea.h; the platform's parts only, never a company's hand-entered ones): names
// that contain the keyword, those starting with it first. The keyword is only ever bound as a value; LIKE's own
// wildcards in it are matched literally.
//
//     server::autocomplete::mount(http, store);   // adds the route to an HTTP server

#include "server/Registry.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

namespace httplib {
class Server;
}

namespace server {

class Store;

namespace autocomplete {

inline const QString kPath = QStringLiteral("/Autocomplete.svc");
inline const QString kDefaultNamespace = QStringLiteral("http://tempuri.org/");
inline constexpr int kMaxPageSize = 50;

struct Answer {
    int status = 200;
    QByteArray body;  // a SOAP envelope (a result or a fault)
};

// Answers one request: the SOAPAction header's value (quotes allowed) and the posted envelope.
Answer handle(QSqlDatabase db, const QString& soapAction, const QByteArray& body,
              const QString& targetNamespace = kDefaultNamespace);

// Adds "POST /Autocomplete.svc" to the HTTP server; each request uses its thread's connection of the store.
void mount(httplib::Server& http, Store& store, const QString& targetNamespace = kDefaultNamespace);

}  // namespace autocomplete

}  // namespace server
