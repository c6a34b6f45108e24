#pragma once
// The car-model library of the server: the platform's models (origin, brand, car type, sales version and the
// parameters of each), the custom models a workshop enters, and the demo library that is large enough to page.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace server::carmodels {

inline const QString kLibraryTable = QStringLiteral("CarModels");
inline const QString kParamsTable = QStringLiteral("CarModelParams");
inline const QString kCaptionsTable = QStringLiteral("CarParamCaptions");
inline const QString kCustomTable = QStringLiteral("CarModelCustom");

// The origins the library browser offers, in its order.
const QStringList& origins();

// The extended parameter columns of CarModelParams with their captions, in the order they are answered.
struct ParamColumn {
    const char16_t* name;
    const char16_t* caption;
};
const QList<ParamColumn>& paramColumns();

// Library model ids the demo data of other areas refers to (the models of the demo VINs).
inline const QString kDemoModelSingle = QStringLiteral("CA000000-0000-4000-8000-000000000101");
inline const QString kDemoModelTwinA = QStringLiteral("CA000000-0000-4000-8000-000000000201");
inline const QString kDemoModelTwinB = QStringLiteral("CA000000-0000-4000-8000-000000000202");
inline const QString kDemoModelTrioC = QStringLiteral("CA000000-0000-4000-8000-000000000303");

// Fills the demo library once (fixed ids: a second run adds nothing).
void seedLibrary(QSqlDatabase& db);

}  // namespace server::carmodels
