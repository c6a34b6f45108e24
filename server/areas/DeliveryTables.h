#pragma once
// The delivery notes the platform's suppliers ship against a company's purchase orders: the note table (ODLN) and
// the tables a note is read with (the note, its vehicles, its parts, their configuration, picture counts and
// enquiry remarks). A note's parts are the order lines that name it (POR1.DlvCfmID); the note keeps its freight
// data and, once every part is received, who received it and when.

#include "platform/core/RpcValue.h"
#include "server/ServerOptions.h"
#include "platform/core/Vocabulary.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace server {

class Registry;
struct CallContext;

namespace delivery {

inline const QString kNotes = QStringLiteral("ODLN");

// The freight depot that has no address of its own.
using domain::codes::depotNoAddress;

// The most notes one page or one details request may name.
constexpr int kMaxPageSize = 100;

void registerDeliveryTables(Registry& r);

// Dataset0 … Dataset6 of the notes `ids` of the caller's company, the notes in the order of `ids`: the notes,
// their vehicles, their parts (live order lines), the configuration of the enquiry lines behind the parts, the
// picture counts of the notes and of the parts, and the enquiry lines' remarks. An id of another company or an
// unknown one gives no rows.
rpc::Record noteTables(CallContext& c, const QStringList& ids);

void seedDeliveryDemo(QSqlDatabase& db, const ServerOptions& options);

}  // namespace delivery

}  // namespace server
