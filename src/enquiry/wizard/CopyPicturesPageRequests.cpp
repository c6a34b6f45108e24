/*
 * Builds the parameter lists of the picture-copy page's requests without touching any widget: each
 * function starts an empty ParamText, adds the action number and its fields, and returns it for
 * the page to send. quotedIds gives every DocID list its quoted, comma-joined form, addLinks
 * numbers link values from 1, and copyParams numbers each item's three fields from 0. The
 * functions keep no state, so they can be called in any order and repeated.
 */
#include "enquiry/wizard/CopyPicturesPageRequests.h"

#include "platform/core/FileGroups.h"

namespace copypictures {

// An empty list gives an empty string; each id is wrapped as it stands, so {"A"} gives 'A' and
// {"A","B"} gives 'A','B'.
QString quotedIds(const QStringList& ids)
{
    QStringList quoted;
    quoted.reserve(ids.size());
    for (const QString& id : ids)
        quoted << QLatin1Char('\'') + id + QLatin1Char('\'');
    return quoted.join(QLatin1Char(','));
}

namespace {

// The keys are DocEntry1 to DocEntryN; the callers add DocEntryCount as links.size(), so the count
// always equals the highest number sent, e.g. links {x, y} give DocEntry1=x, DocEntry2=y and
// DocEntryCount=2.
void addLinks(ParamText& p, const QStringList& links)
{
    for (int i = 0; i < links.size(); ++i)
        p.add(QStringLiteral("DocEntry") + QString::number(i + 1), links.at(i));
}

}  // namespace

ParamText hasPicturesParams(const QStringList& lineIds)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 23)
        .add(QStringLiteral("DocID"), quotedIds(lineIds))
        .add(QStringLiteral("CorpKind"), 0)
        .add(QStringLiteral("ResultDataset"), 1);
    return p;
}

ParamText carLinksParams(const QString& sourceId, const QString& imageGroup)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 1)
        .add(QStringLiteral("DocID"), sourceId)
        .add(QStringLiteral("FilGrpID"), imageGroup)
        .add(QStringLiteral("ResultDataset"), 1);
    return p;
}

ParamText carPicturesParams(const QString& imageGroup, const QString& sourceId, const QStringList& links)
{
    ParamText p;
    // Here the single source id goes through quotedIds, while carLinksParams sends the same id
    // bare.
    p.add(QStringLiteral("FilGrpID"), imageGroup).add(QStringLiteral("DocID"), quotedIds({sourceId}));
    addLinks(p, links);
    p.add(QStringLiteral("DocEntryCount"), int(links.size()))
        .add(QStringLiteral("DataAction"), 2)
        .add(QStringLiteral("ResultDataset"), 1);
    return p;
}

ParamText partLinksParams(const QStringList& lineIds)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 3)
        .add(QStringLiteral("DocID"), quotedIds(lineIds))
        .add(QStringLiteral("FilGrpID"), filegroups::fgEnquiryPart)
        .add(QStringLiteral("ResultDataset"), 1);
    return p;
}

ParamText partPicturesParams(const QStringList& links, const QStringList& lineIds)
{
    ParamText p;
    p.add(QStringLiteral("FilGrpID"), filegroups::fgEnquiryPart);
    addLinks(p, links);
    p.add(QStringLiteral("DocID"), quotedIds(lineIds))
        .add(QStringLiteral("DocEntryCount"), int(links.size()))
        .add(QStringLiteral("DataAction"), 2)
        .add(QStringLiteral("ResultDataset"), 1);
    return p;
}

// Two items give DocID0, SmallID0, LargeID0, DocID1, SmallID1, LargeID1 and ItemCount=2; an empty
// list sends only the action, ItemCount=0 and the file group.
ParamText copyParams(const QList<CopyItem>& items, const QString& fileGroup)
{
    ParamText p;
    for (int k = 0; k < items.size(); ++k) {
        const QString n = QString::number(k);
        p.add(QStringLiteral("DocID") + n, items.at(k).target)
            .add(QStringLiteral("SmallID") + n, items.at(k).smallId)
            .add(QStringLiteral("LargeID") + n, items.at(k).largeId);
    }
    p.add(QStringLiteral("DataAction"), 4)
        .add(QStringLiteral("ItemCount"), int(items.size()))
        .add(QStringLiteral("FilGrpID"), fileGroup);
    return p;
}

}  // namespace copypictures
