#pragma once
// The decode-and-choose sequence behind every "搜索" of a VIN: progress window, the short-VIN message, the
// normalised VIN decoded by the result dialog, then one model taken without asking (one row, or several rows of
// one name) or the dialog shown for the user to choose or to learn that nothing was found.

#include <QHash>
#include <QString>

struct AppContext;
class QWidget;

namespace vinlookup {

enum class Caller {
    ModelSelection,  // short VIN told in the information box; "转为无车架号码查询" offered
    QuickSearch,     // short VIN told in a plain box; no switch to the cascade
};

struct Outcome {
    bool ran = false;  // false: the VIN was too short and nothing was asked
    int result = 8;    // the result dialog's modal result (1 a model taken, 8 cancelled, 6 no VIN)
    QString normalizedVin;
    // The model taken (result 1): DocEntry, Name, CarType, OutpVolu, GboxTyp, ModlYear, Brand.
    QHash<QString, QString> model;
};

Outcome decodeAndChoose(AppContext& context, QWidget* parent, const QString& editText, Caller caller);

}  // namespace vinlookup
