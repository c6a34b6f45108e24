#include "enquiry/pictures/PictureRules.h"

#include "platform/core/FileGroups.h"

namespace pictures {

Owner ownerOfCorpKind(qint64 corpKind)
{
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
    p.add(QStringLiteral("DataAction"), 2);
    p.setResultDataset(true);
    return p;
}

ParamText vehiclePicturesParams(const QStringList& linkIds)
{
    ParamText p;
    addEntries(p, linkIds);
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
    return p;
}

ParamText remarkParams(const QString& largeId, const QString& remark)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 3).add(QStringLiteral("DocEntry"), largeId).add(QStringLiteral("Remark"), remark.trimmed());
    return p;
}

}  // namespace pictures
