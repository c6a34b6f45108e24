#pragma once
// What the car-model library and the vehicle register of the server share: the reading of the external model
// ids the client sends, LIKE patterns built from typed text, and the row numbers of paged answers.

#include "platform/core/RpcValue.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace server {
class Registry;
}

namespace server::vehicles {

inline const QString kBadInput = QStringLiteral("传入参数不正确。");

// Library models and custom models are told apart by this origin value; anything but 0 is a custom model.
constexpr int kLibraryModel = 0;

// An external model id: letters and digits only, 1 to 50 of them.
bool isModelCode(QStringView text);

// The external model ids of a "LiYangID" value. The client sends them in two forms: a quoted list ('A1','B2')
// after decoding a VIN, and one bare id (A1) when it shows a model. An empty text is no id at all. nullopt for
// anything else, and for a quoted id that is not a model code.
std::optional<QStringList> modelCodes(QStringView text);

// A text bound as a value is never SQL NULL (which no comparison matches).
inline QString bound(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

// Adds the integer column "rowid" to a page's table: first + 0, first + 1, … in row order.
void numberRows(rpc::Table& table, qint64 first);

// The vehicle register's own actions and saves (VehicleRecords.cpp), registered with the vehicles area.
void registerVehicleRecords(Registry& r);

}  // namespace server::vehicles
