/*
 * Pure rules for the picture forms. They map a company kind to an owner and its word, tag a file
 * group with its origin, build the request parameters for each DataAction of the picture calls,
 * and read answer tables into row structs. The builders only fill a ParamText. The readers look up
 * fields by name, so a column missing from an answer gives a null value instead of reading the
 * wrong cell.
 */
#include "enquiry/pictures/PictureRules.h"

#include "platform/core/FileGroups.h"
#include "platform/core/RpcValue.h"

#include <initializer_list>
#include <utility>

namespace pictures {

Owner ownerOfCorpKind(qint64 corpKind)
{
    // Kind 1 is a supplier and 2 the platform; any other value, 0 and negatives included, is a
    // customer.
    switch (corpKind) {
    case 1:
        return Owner::Supplier;
    case 2:
        return Owner::Platform;
    default:
        return Owner::Customer;
    }
}

QString ownerWord(Owner owner)
{
    // The customer case breaks to the shared return, so an Owner value outside the three also gets
    // the customer word.
    switch (owner) {
    case Owner::Supplier:
        return QStringLiteral("供应商");
    case Owner::Platform:
        return QStringLiteral("青枫鹿平台");
    case Owner::Customer:
        break;
    }
    return QStringLiteral("客户");
}

QString originTag(const QString& fileGroup)
{
    // Any group other than these three has no origin tag.
    if (fileGroup == filegroups::fgEnquiryPart)
        return QStringLiteral("(询)");
    if (fileGroup == filegroups::fgPurchasePart)
        return QStringLiteral("(采)");
    if (fileGroup == filegroups::fgReturnPart)
        return QStringLiteral("(退)");
    return {};
}

ParamText linksParams(const GalleryDocuments& d)
{
    ParamText p;
    // DataAction 1 asks for the links of up to three document and group pairs, answered as a
    // dataset.
    p.add(QStringLiteral("DataAction"), 1)
        .add(QStringLiteral("DocID"), d.docId)
        .add(QStringLiteral("DocID2"), d.docId2)
        .add(QStringLiteral("DocID3"), d.docId3)
        .add(QStringLiteral("FilGrpID"), d.group)
        .add(QStringLiteral("FilGrpID2"), d.group2)
        .add(QStringLiteral("FilGrpID3"), d.group3);
    p.setResultDataset(true);
    return p;
}

namespace {

void addEntries(ParamText& p, const QStringList& linkIds)
{
    for (qsizetype i = 0; i < linkIds.size(); ++i)
        p.add(QStringLiteral("DocEntry") + QString::number(i + 1), linkIds[i]);
    p.add(QStringLiteral("DocEntryCount"), qint64(linkIds.size()));
}

}  // namespace

ParamText partPicturesParams(const GalleryDocuments& d, const QStringList& linkIds)
{
    ParamText p;
    p.add(QStringLiteral("FilGrpID"), d.group).add(QStringLiteral("FilGrpID2"), d.group2).add(QStringLiteral("FilGrpID3"), d.group3);
    addEntries(p, linkIds);
    // DataAction 2 reads the part pictures of the listed links within the three groups.
    p.add(QStringLiteral("DataAction"), 2);
    p.setResultDataset(true);
    return p;
}

ParamText vehiclePicturesParams(const QStringList& linkIds)
{
    ParamText p;
    addEntries(p, linkIds);
    // DataAction 7 takes only the link entries, with no groups.
    p.add(QStringLiteral("DataAction"), 7);
    p.setResultDataset(true);
    return p;
}

ParamText registerPairParams(const QString& largeId, const QString& smallId, const QString& linkNum,
                             const QString& docId, const QString& fileGroup)
{
    ParamText p;
    p.add(QStringLiteral("LargeID"), largeId)
        .add(QStringLiteral("SmallID"), smallId)
        .add(QStringLiteral("LinkNum"), linkNum)
        .add(QStringLiteral("DocID"), docId)
        .add(QStringLiteral("FilGrpID"), fileGroup)
        .add(QStringLiteral("DataAction"), 4);
    // DataAction 4 registers a large and small picture pair and asks for no result dataset.
    return p;
}

ParamText remarkParams(const QString& largeId, const QString& remark)
{
    ParamText p;
    // DataAction 3 stores the remark trimmed, so surrounding blanks are never saved.
    p.add(QStringLiteral("DataAction"), 3).add(QStringLiteral("DocEntry"), largeId).add(QStringLiteral("Remark"), remark.trimmed());
    return p;
}

namespace {

// A cell by its field's name; a null value when the table has no such field.
rpc::Value cell(const rpc::Table& t, const QList<rpc::Value>& row, QStringView name)
{
    const qsizetype i = t.fieldIndex(name);
    // A missing field gives a null value, which the readers' toText and toInteger then convert.
    return i < 0 ? rpc::Value() : row.at(i);
}

// Each pair names a field and the Row's QString member it fills, through a pointer to member.
template <class Row>
using TextFields = std::initializer_list<std::pair<const char16_t*, QString Row::*>>;

// Each row of the table as a Row: the text fields named in `texts`, then what `rest` reads from the cells.
template <class Row, class Rest>
QList<Row> readRows(const rpc::Table& t, TextFields<Row> texts, Rest rest)
{
    QList<Row> out;
    for (const auto& cells : t.rows) {
        const auto at = [&](const char16_t* name) { return cell(t, cells, name); };
        Row r;
        // The text fields are filled first, then rest reads the typed cells such as CorpKind or
        // FileSize.
        for (const auto& [name, member] : texts)
            r.*member = at(name).toText();
        rest(r, at);
        out.append(r);
    }
    return out;
}

}  // namespace

QStringList linkIds(const rpc::Table& links)
{
    QStringList ids;
    // One id per row, in the table's order, so the ids line up with the rows of the links table.
    for (const auto& row : links.rows)
        ids << cell(links, row, u"FileID").toText();
    return ids;
}

QList<ThumbnailRow> thumbnailRows(const rpc::Table& small)
{
    using R = ThumbnailRow;
    // CorpKind is kept as a number; ownerOfCorpKind turns it into an owner.
    return readRows<R>(small,
                       {{u"DocEntry", &R::DocEntry}, {u"FileID", &R::FileID}, {u"DocID", &R::DocID},
                        {u"FilGrpID", &R::FilGrpID}, {u"Name", &R::Name}, {u"LinkNum", &R::LinkNum}},
                       [](R& r, const auto& at) { r.CorpKind = at(u"CorpKind").toInteger(); });
}

QList<PictureRow> pictureRows(const rpc::Table& large)
{
    using R = PictureRow;
    return readRows<R>(large,
                       {{u"LinkNum", &R::LinkNum}, {u"DocEntry", &R::DocEntry}, {u"FileID", &R::FileID},
                        {u"Remark", &R::Remark}, {u"Name", &R::Name}, {u"CreManName", &R::CreManName},
                        {u"CorpID", &R::CorpID}},
                       [](R& r, const auto& at) {
                           // FileSize and Credate are read as typed values rather than text.
                           r.FileSize = at(u"FileSize").toInteger();
                           r.Credate = at(u"Credate").dateTime();
                       });
}

const PictureRow* pictureOfLink(const QList<PictureRow>& pictures, const QString& linkNum)
{
    // The first picture with this LinkNum is returned, or nullptr when none has it. The pointer
    // refers into the list and holds only while that list is unchanged.
    for (const PictureRow& p : pictures)
        if (p.LinkNum == linkNum)
            return &p;
    return nullptr;
}

}  // namespace pictures
