/*
 * Builds a car model's parameter sheet as rows of caption and value pairs. basicRows gives the
 * four fixed rows. rowColumns turns one table row into name and value pairs, and appendExtended
 * filters those pairs with excludedColumn. It labels each pair through ParamCaption and
 * ParamValueText, and lays the pairs out two to a row after the rows already given.
 */
#include "enquiry/CarParamSheet.h"

#include "platform/core/MemTable.h"

namespace carparams {

QString expandExclusions()
{
    return QStringLiteral("objectid,docentry,datarowid,creman,credate,liyangid");
}

QString libraryExclusions()
{
    // The trailing comma joins this list to the dialog's list, so the library leaves out both
    // sets.
    return QStringLiteral("cartypename,salename,cartype,modlyear,prodyear,outpvolu,gboxtyp,engintyp,brandved,") +
           expandExclusions();
}

bool excludedColumn(const QString& name, const QString& exclusions)
{
    const QString key = name.trimmed().toLower();
    // An empty name is contained in every text; it names no column worth showing, but it is no excluded name.
    return !key.isEmpty() && exclusions.contains(key);
}

QString ParamValueText(const QString& value)
{
    // The comparison is exact, with no trimming; appendExtended trims the value before calling
    // this.
    if (value == u"1")
        return QStringLiteral("有");
    if (value == u"0")
        return QStringLiteral("无");
    return value;
}

QString ParamCaption(const MemTable* captions, const QString& name)
{
    // With no caption table, or one that is not active, the column name itself is the caption.
    if (captions && captions->active()) {
        const int nameCol = captions->fieldIndex(u"name");
        const int descCol = captions->fieldIndex(u"cndesc");
        // A table that lacks either the name column or the cndesc column also leaves the name as
        // it is.
        if (nameCol >= 0 && descCol >= 0)
            for (int row = 0; row < captions->recordCount(); ++row)
                if (captions->cell(row, nameCol).toString().compare(name, Qt::CaseInsensitive) == 0)
                    return captions->cell(row, descCol).toString().trimmed();
    }
    return name;
}

QList<Row> basicRows(const std::function<QString(const QString&)>& field)
{
    auto v = [&](const char16_t* name) { return field(QString::fromUtf16(name)).trimmed(); };
    return {
        Row{QStringLiteral("车型"), v(u"CarType"), QStringLiteral("变速箱种类"), v(u"GboxTyp")},
        Row{QStringLiteral("年款"), v(u"ModlYear"), QStringLiteral("发动机型号"), v(u"EnginTyp")},
        Row{QStringLiteral("生产年份"), v(u"ProdYear"), QStringLiteral("品牌生产厂"), v(u"BrandVed")},
        Row{QStringLiteral("排量"), v(u"OutpVolu"), QString(), QString()},
    };
}

void appendExtended(QList<Row>& rows, const QList<std::pair<QString, QString>>& columns, const QString& exclusions,
                    const MemTable* captions)
{
    // The first kept column opens a new row and the second fills columns 2 and 3 of that row.
    // Three kept columns therefore give two rows, the second with an empty right half. The empty
    // half of the last basic row is never filled.
    bool half = false;
    for (const auto& [name, value] : columns) {
        // The "-1" check runs on the trimmed value, so " -1 " is dropped too.
        if (excludedColumn(name, exclusions) || value.isEmpty() || value.trimmed() == u"-1")
            continue;
        const QString caption = ParamCaption(captions, name);
        const QString text = ParamValueText(value.trimmed());
        if (!half) {
            rows.append(Row{caption, text, QString(), QString()});
        } else {
            rows.last()[2] = caption;
            rows.last()[3] = text;
        }
        half = !half;
    }
}

QList<std::pair<QString, QString>> rowColumns(const MemTable& table, int row)
{
    QList<std::pair<QString, QString>> out;
    // A row out of range gives an empty list.
    if (row < 0 || row >= table.recordCount())
        return out;
    for (int c = 0; c < table.fieldCount(); ++c)
        out.append({table.fieldDef(c).name, table.cell(row, c).toString()});
    return out;
}

}  // namespace carparams
