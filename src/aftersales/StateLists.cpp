/*
 * Builds the request lines that the state lists share: the state line of a count and the numbered
 * key lines of a page's details.
 */
#include "aftersales/StateLists.h"

#include "platform/core/MemTable.h"

namespace aftersales {

ParamText listLines(const QString& docKind)
{
    ParamText p;
    p.add(QStringLiteral("DocKind"), docKind);
    return p;
}

ParamText detailKeys(MemTable& pageIds)
{
    ParamText p;
    int k = 0;
    // Numbering starts at 1. Three id rows give ApplyID1 to ApplyID3 and DocCount=3; an empty
    // table gives only DocCount=0.
    for (int r = 0; r < pageIds.recordCount(); ++r)
        p.add(QStringLiteral("ApplyID") + QString::number(++k), pageIds.value(r, u"DatarowID").toString());
    p.add(QStringLiteral("DocCount"), k);
    return p;
}

}  // namespace aftersales
