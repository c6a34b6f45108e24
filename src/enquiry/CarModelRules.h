#pragma once
// The request texts and rules of choosing a car model by hand, without widgets: the cascade's levels, the custom
// model's name and save, the year lists, and the texts the vehicle-type and correction dialogs show.

#include "platform/core/ParamText.h"

#include <QString>
#include <QStringList>

namespace carmodel {

// The values the cascade has collected so far (the texts of its controls).
struct CascadeValues {
    QString gbox, carType, prodYear, outpVolu, enginTyp, modlYear;
};
// "GetCarType" 31 for level 1 … 6: FieldSign, GboxTyp, CarType, then cumulatively ProdYear (3+), OutpVolu (4+),
// EnginTyp (5+), ModlYear (6), ResultDataset.
ParamText cascadeParams(int level, const CascadeValues& v);
// The column a level answers: CarType, ProdYear, OutpVolu, EnginTyp, ModlYear, BrandVed.
QString cascadeColumn(int level);

// What the user typed on the manual page (texts as typed).
struct CustomModel {
    QString carType, prodYear, outpVolu, gboxTyp, enginTyp, modlYear, origin, brand, vin;
};
// The six required fields are filled (after trimming).
bool customComplete(const CustomModel& m);
// Brand, car type, production year, volume and gearbox, trimmed, joined by single blanks.
QString customModelName(const CustomModel& m);
// "GetCarType" 4 (through UpdateTable): the texts untrimmed, the composed name last.
ParamText customModelParams(const QString& id, const CustomModel& m);

// Years offered on the manual page: 1990 up to the given (current) year, ascending.
QStringList yearItems(int currentYear);
// The origins of the manual page, in its order.
QStringList manualOrigins();
QStringList gearboxItems();  // "手动档", "自动档"

QString customSaveFailedText();  // "保存自定义车型失败！请稍后再尝试重新保存或者取消退出!"
QString carTypeUnknownText();    // "车型信息错误！"

// The vehicle-type dialog's requests: "GetCarType" 8 and 6.
ParamText vinHistoryParams(const QString& vin);
ParamText showModelParams(const QString& carTypeId, const QString& liYangId, int origin);

// The origin of a model as the correction dialog shows it: 0 "青枫鹿车型库", anything else "自定义".
QString originText(int origin);
// "GetCarOwner" 13 and 14.
ParamText correctionParams(const QString& kind, const QString& id);
ParamText acceptCorrectionParams(const QString& vehicleId);
QString correctionAcceptedText();  // "校正车型信息已成功替换原车型信息！"

}  // namespace carmodel
