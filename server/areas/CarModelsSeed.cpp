// The demo car-model library: the models of the demo VINs, and enough invented brands and car types that the
// library browser pages through brands (more than 100 of one origin) and car types (more than 30 of one brand).
// Every row has a fixed id made from its number, so the seed runs again without adding anything.

#include "server/areas/CarModels.h"

#include "server/Store.h"

#include <QSqlQuery>

namespace server::carmodels {

namespace {

using namespace Qt::StringLiterals;

struct Model {
    QString id, code, origin, brand, carType, modlYear, prodYear, enginTyp, outpVolu, gboxTyp, trim, color, remark;
    int sort = 0;
    QString name;  // empty: composed from the fields
};

QString idOf(int series, int number)
{
    return u"CA000000-0000-4000-8000-%1"_s.arg(series * 1000000 + number, 12, 10, QChar(u'0'));
}

QString brandVed(const QString& brand)
{
    return brand + u"（"_s + brand + u"汽车）"_s;
}

QString gearShort(const QString& gbox)
{
    return gbox == u"自动档" ? u"自动"_s : u"手动"_s;
}

void insertModel(QSqlDatabase& db, const Model& m, int variant)
{
    const QString saleName = QString() + m.modlYear + u' ' + m.outpVolu + u' ' + gearShort(m.gboxTyp) + m.trim;
    const QString name = m.name.isEmpty()
                             ? QString(m.carType + u' ' + m.modlYear + u' ' + m.outpVolu + u' ' + gearShort(m.gboxTyp))
                             : m.name;
    exec(db,
         u"INSERT INTO CarModels (DocEntry, LiYangID, Origin, Brand, BrandVed, CarType, SaleName, KQSelNam, Name, "
         u"ModlYear, ProdYear, EnginTyp, OutpVolu, GboxTyp, CarColor, Remark, SortOrder) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {m.id, m.code, m.origin, m.brand, brandVed(m.brand), m.carType, saleName, QString(m.carType + u' ' + saleName), name,
          m.modlYear, m.prodYear, m.enginTyp, m.outpVolu, m.gboxTyp, m.color, m.remark, m.sort});

    // Extended parameters: "1"/"0" present or absent, "-1" or empty unknown, other texts as they are.
    static const QString bodies[] = {u"三厢轿车"_s, u"两厢轿车"_s, u"SUV"_s, u"MPV"_s};
    static const QString fuels[] = {u"汽油"_s, u"汽油"_s, u"油电混合"_s, u"柴油"_s};
    static const QString drives[] = {u"前置前驱"_s, u"前置四驱"_s, u"前置后驱"_s};
    const QString yesNo[] = {u"1"_s, u"0"_s};
    const QString unknownish[] = {u"1"_s, u"0"_s, u"-1"_s, QString()};
    exec(db,
         u"INSERT INTO CarModelParams (DocEntry, BodyType, Doors, Seats, FuelType, DriveMode, Power, Turbo, Abs, "
         u"Sunroof, Navigation, CruiseCtl, Airbags, CreDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {m.id, bodies[variant % 4], variant % 4 == 1 ? u"5"_s : u"4"_s, variant % 4 == 3 ? u"7"_s : u"5"_s,
          fuels[variant % 4], drives[variant % 3], QString::number(80 + (variant * 7) % 90),
          m.outpVolu.endsWith(u'T') ? u"1"_s : u"0"_s, u"1"_s, yesNo[variant % 2], unknownish[variant % 4],
          yesNo[(variant + 1) % 2], QString::number(2 + 2 * (variant % 3)), nowText()});
}

// Invented brand names: two syllables each, none of them a maker's name.
QStringList chinaBrands()
{
    const QString first[] = {u"青"_s, u"澄"_s, u"岚"_s, u"枫"_s, u"星"_s, u"远"_s,
                             u"辰"_s, u"川"_s, u"瑞"_s, u"启"_s, u"凌"_s, u"澜"_s};
    const QString second[] = {u"驰"_s, u"行"_s, u"途"_s, u"风"_s, u"越"_s, u"宇"_s, u"腾"_s, u"骏"_s, u"翼"_s, u"程"_s};
    QStringList out;
    for (const QString& a : first)
        for (const QString& b : second)
            out << a + b;
    return out;
}

struct OriginBrands {
    QString origin;
    QStringList brands;
};

QList<OriginBrands> libraryBrands()
{
    return {
        {u"中国"_s, chinaBrands()},
        {u"日本"_s, {u"樱岚"_s, u"川野"_s, u"松越"_s, u"岛辰"_s, u"野风"_s, u"泽和"_s, u"雾山"_s}},
        {u"德国"_s, {u"莱茵驰"_s, u"柏斯特"_s, u"奥德维"_s, u"汉斯星"_s, u"巴登"_s, u"维森"_s}},
        {u"美国"_s, {u"密湖"_s, u"西岸"_s, u"鹰峰"_s, u"湾城"_s, u"橡谷"_s}},
        {u"韩国"_s, {u"汉江"_s, u"首岳"_s, u"釜星"_s, u"济风"_s}},
        {u"法国"_s, {u"塞纳"_s, u"普罗旺"_s, u"卢瓦尔"_s}},
        {u"英国"_s, {u"泰晤"_s, u"温莎"_s, u"约克郡"_s}},
        {u"意大利"_s, {u"托斯卡"_s, u"米兰达"_s, u"威尼托"_s}},
        {u"瑞典"_s, {u"北欧星"_s, u"哥特兰"_s}},
        {u"捷克"_s, {u"波西米"_s}},
        {u"西班牙"_s, {u"安达卢"_s}},
        {u"马来西亚"_s, {u"吉隆"_s}},
        {u"澳大利亚"_s, {u"悉尼湾"_s}},
        // Last, so that the models before it keep their ids: every origin of the library has a brand, and the
        // dashboard's count of countries is the library's.
        {u"荷兰"_s, {u"郁金"_s}},
    };
}

// The models the demo VINs decode to (README): one model, two models of different names, three sales versions
// of one name under one external id. The fourth demo VIN decodes to an id the library does not know.
void insertVinModels(QSqlDatabase& db)
{
    const QString cn = u"中国"_s;
    Model single{kDemoModelSingle, u"LY0100001"_s, cn, u"澄驰"_s, u"澄驰 L7"_s, u"2012款"_s, u"2012"_s, u"QF16"_s,
                 u"1.6L"_s, u"手动档"_s, u"舒适型"_s, u"珍珠白"_s, {}, 1, {}};
    insertModel(db, single, 1);
    Model twinA{kDemoModelTwinA, u"LY0200001"_s, cn, u"青驰"_s, u"青驰 Q5"_s, u"2014款"_s, u"2014"_s, u"QF14T"_s,
                u"1.4T"_s, u"自动档"_s, u"豪华型"_s, u"曜石黑"_s, {}, 1, {}};
    insertModel(db, twinA, 2);
    Model twinB = twinA;
    twinB.id = kDemoModelTwinB;
    twinB.code = u"LY0200002"_s;
    twinB.enginTyp = u"QF18T"_s;
    twinB.outpVolu = u"1.8T"_s;
    twinB.trim = u"旗舰型"_s;
    twinB.sort = 2;
    insertModel(db, twinB, 3);
    for (int i = 1; i <= 3; ++i) {
        const QString trims[] = {u"标准型"_s, u"精英型"_s, u"尊贵型"_s};
        // One external id for the three: the decoder's other two ids have no library model of their own.
        Model trio{idOf(0, 300 + i), u"LY0300001"_s, cn, u"星途"_s, u"星途 T3"_s, u"2013款"_s,
                   u"2013"_s, u"CL20"_s, u"2.0L"_s, u"自动档"_s, trims[i - 1], u"星空银"_s, {}, i,
                   u"星途 T3 2013款 2.0L 自动"_s};
        insertModel(db, trio, i);
    }
}

void insertGeneratedModels(QSqlDatabase& db)
{
    const QString years[] = {u"2012"_s, u"2014"_s, u"2015"_s, u"2016"_s, u"2018"_s, u"2019"_s, u"2021"_s, u"2023"_s};
    const QString volumes[] = {u"1.4T"_s, u"1.5L"_s, u"1.6L"_s, u"1.8T"_s, u"2.0L"_s, u"2.0T"_s, u"2.5L"_s};
    const QString engines[] = {u"QF14T"_s, u"QF15"_s, u"QF16"_s, u"LA18T"_s, u"CL20"_s, u"CL20T"_s, u"ZX25"_s};
    const QString trims[] = {u"舒适型"_s, u"豪华型"_s, u"尊贵型"_s, u"运动型"_s, u"精英型"_s, u"旗舰型"_s};
    const QString colors[] = {u"珍珠白"_s, u"曜石黑"_s, u"星空银"_s, u"中国红"_s, u"深海蓝"_s};
    int number = 0;
    int brandNo = 0;
    for (const OriginBrands& ob : libraryBrands()) {
        for (const QString& brand : ob.brands) {
            ++brandNo;
            // The first brand pages through its car types (35 of them); the others have one to three.
            const int types = brandNo == 1 ? 35 : 1 + brandNo % 3;
            for (int t = 0; t < types; ++t) {
                QString code = QString(QChar(u'A' + t / 9)) + QString::number(t % 9 + 1);
                if (brandNo == 1 && t == 4)
                    code = u"R'S"_s;  // a car type whose name holds a quote
                const QString carType = brand + u' ' + code;
                const int versions = (brandNo == 1 && t == 0) ? 6 : 1 + (brandNo + t) % 3;
                for (int v = 0; v < versions; ++v) {
                    ++number;
                    const int k = brandNo + t + v;
                    const QString year = years[(brandNo + t + v * 3) % 8];
                    Model m{idOf(1, number), u"LY9%1"_s.arg(number, 6, 10, QChar(u'0')), ob.origin, brand, carType,
                            year + u"款"_s, year, engines[k % 7], volumes[k % 7],
                            v % 2 == 0 ? u"手动档"_s : u"自动档"_s, trims[v % 6], colors[k % 5], {}, v + 1, {}};
                    insertModel(db, m, number);
                }
            }
        }
    }
}

}  // namespace

const QStringList& origins()
{
    static const QStringList list{u"中国"_s, u"韩国"_s, u"日本"_s, u"马来西亚"_s, u"澳大利亚"_s, u"美国"_s, u"英国"_s,
                                  u"西班牙"_s, u"法国"_s, u"荷兰"_s, u"德国"_s, u"捷克"_s, u"瑞典"_s, u"意大利"_s};
    return list;
}

const QList<ParamColumn>& paramColumns()
{
    static const QList<ParamColumn> list{
        {u"BodyType", u"车身结构"},   {u"Doors", u"车门数"},         {u"Seats", u"座位数"},
        {u"FuelType", u"燃油类型"},   {u"DriveMode", u"驱动方式"},   {u"Power", u"最大功率(kW)"},
        {u"Turbo", u"涡轮增压"},      {u"Abs", u"ABS防抱死"},        {u"Sunroof", u"电动天窗"},
        {u"Navigation", u"GPS导航"},  {u"CruiseCtl", u"定速巡航"},   {u"Airbags", u"安全气囊数"},
    };
    return list;
}

void seedLibrary(QSqlDatabase& db)
{
    QSqlQuery seeded = exec(db, u"SELECT 1 FROM CarModels WHERE DocEntry = ?"_s, {kDemoModelSingle});
    if (seeded.next())
        return;
    insertVinModels(db);
    insertGeneratedModels(db);
}

}  // namespace server::carmodels
