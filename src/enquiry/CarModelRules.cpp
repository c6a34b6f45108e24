/*
 * Builds the request lines and fixed texts for choosing a car model by hand. Every function is
 * pure: it takes the values a dialog has collected and returns the ParamText to send or the text
 * to show. cascadeParams and cascadeColumn work as a pair: the first asks for one level, and the
 * second names the column that level's answer is read from. customComplete decides whether
 * customModelParams may be sent, and customModelParams carries the name that customModelName
 * composes.
 */
#include "enquiry/CarModelRules.h"
#include "forms/contracts/CarModels.h"

namespace carmodel {

// Gearbox and car type go out at every level, and each later filter joins as the level rises.
// Level 4, for example, sends ProdYear and OutpVolu but neither EnginTyp nor ModlYear. Levels 1
// and 2 send the same filters and differ only in FieldSign.
ParamText cascadeParams(int level, const CascadeValues& v)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 31);
    p.add(QStringLiteral("FieldSign"), level);
    p.add(QStringLiteral("GboxTyp"), v.gbox);
    p.add(QStringLiteral("CarType"), v.carType);
    if (level >= 3)
        p.add(QStringLiteral("ProdYear"), v.prodYear);
    if (level >= 4)
        p.add(QStringLiteral("OutpVolu"), v.outpVolu);
    if (level >= 5)
        p.add(QStringLiteral("EnginTyp"), v.enginTyp);
    if (level >= 6)
        p.add(QStringLiteral("ModlYear"), v.modlYear);
    p.add(QStringLiteral("ResultDataset"), 1);
    return p;
}

QString cascadeColumn(int level)
{
    // Indexed by level minus one, so level 1 reads CarType and level 6 reads BrandVed. Any level
    // outside 1 to 6 gets an empty name.
    static const char16_t* const columns[] = {u"CarType", u"ProdYear", u"OutpVolu", u"EnginTyp", u"ModlYear", u"BrandVed"};
    return level >= 1 && level <= 6 ? QString::fromUtf16(columns[level - 1]) : QString();
}

bool customComplete(const CustomModel& m)
{
    // Engine type, model year and VIN may stay blank. A field holding only blanks counts as empty.
    for (const QString* s : {&m.brand, &m.carType, &m.outpVolu, &m.prodYear, &m.gboxTyp, &m.origin})
        if (s->trimmed().isEmpty())
            return false;
    return true;
}

QString customModelName(const CustomModel& m)
{
    // Only brand, car type and volume are trimmed; production year and gearbox are joined as
    // given. For example " X ", "Y", "2015", " 2.0 " and "自动档" give "X Y 2015 2.0 自动档".
    return m.brand.trimmed() + u' ' + m.carType.trimmed() + u' ' + m.prodYear + u' ' + m.outpVolu.trimmed() + u' ' +
           m.gboxTyp;
}

ParamText customModelParams(const QString& id, const CustomModel& m)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 4);
    // The id goes out as DocEntry; the fields below are sent exactly as typed.
    p.add(QStringLiteral("DocEntry"), id);
    p.add(QStringLiteral("CarType"), m.carType);
    p.add(QStringLiteral("ProdYear"), m.prodYear);
    p.add(QStringLiteral("OutpVolu"), m.outpVolu);
    p.add(QStringLiteral("GboxTyp"), m.gboxTyp);
    p.add(QStringLiteral("EnginTyp"), m.enginTyp);
    p.add(QStringLiteral("ModlYear"), m.modlYear);
    p.add(QStringLiteral("Origin"), m.origin);
    p.add(QStringLiteral("Brand"), m.brand);
    p.add(QStringLiteral("VIN"), m.vin);
    // The name is composed from the trimmed fields, unlike the lines above it.
    p.add(QStringLiteral("Name"), customModelName(m));
    return p;
}

QStringList yearItems(int currentYear)
{
    QStringList out;
    // A currentYear before 1990 gives an empty list; 1992 gives "1990", "1991" and "1992".
    for (int y = 1990; y <= currentYear; ++y)
        out << QString::number(y);
    return out;
}

QStringList manualOrigins()
{
    return {QStringLiteral("中国"), QStringLiteral("日本"),   QStringLiteral("德国"),   QStringLiteral("韩国"),
            QStringLiteral("美国"), QStringLiteral("法国"),   QStringLiteral("英国"),   QStringLiteral("马来西亚"),
            QStringLiteral("捷克"), QStringLiteral("瑞典"),   QStringLiteral("西班牙"), QStringLiteral("荷兰"),
            QStringLiteral("意大利"), QStringLiteral("澳大利亚")};
}

QStringList gearboxItems() { return {QStringLiteral("手动档"), QStringLiteral("自动档")}; }

QString customSaveFailedText()
{
    return QStringLiteral("保存自定义车型失败！请稍后再尝试重新保存或者取消退出!");
}

QString carTypeUnknownText() { return QStringLiteral("车型信息错误！"); }

ParamText vinHistoryParams(const QString& vin)
{
    return ParamText::query(8, QStringLiteral("VIN"), vin);
}

ParamText showModelParams(const QString& carTypeId, const QString& liYangId, int origin)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 6);
    p.add(QStringLiteral("CarTypeID"), carTypeId);
    p.add(QStringLiteral("LiYangID"), liYangId);
    // The origin goes out as a number, not as the text originText makes of it.
    p.add(QStringLiteral("CarTpOrg"), origin);
    p.add(QStringLiteral("ResultDataset"), 1);
    return p;
}

QString originText(int origin)
{
    return contracts::carModelOriginText(origin);
}

ParamText correctionParams(const QString& kind, const QString& id)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 13);
    p.add(QStringLiteral("Kind"), kind);
    // Kind "0" sends the id as InquiryID. Any other kind, including an empty one, sends it as
    // KQOwnID.
    p.add(kind == u"0" ? QStringLiteral("InquiryID") : QStringLiteral("KQOwnID"), id);
    p.add(QStringLiteral("ResultDataset"), 1);
    return p;
}

ParamText acceptCorrectionParams(const QString& vehicleId)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 14);
    // Here ResultDataset is 0 and comes before the key, whereas the query requests above end with
    // ResultDataset 1.
    p.add(QStringLiteral("ResultDataset"), 0);
    p.add(QStringLiteral("KQOwnID"), vehicleId);
    return p;
}

QString correctionAcceptedText() { return QStringLiteral("校正车型信息已成功替换原车型信息！"); }

}  // namespace carmodel
