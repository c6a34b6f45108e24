/*
 * Turns the enquiry list's filters and one page's id rows into the ParamText lines of the paged
 * list requests.
 */
#include "enquiry/EnquiryListRequests.h"

#include "forms/ListRequestLines.h"
#include "platform/core/MemTable.h"

namespace enquirylist {

ParamText listLines(const QString& docKind, const QString& docStatus)
{
    return paging::listLines(docKind, QStringLiteral("InqStats"), docStatus);
}

ParamText detailKeys(MemTable& pageIds)
{
    ParamText p;
    int i = 0, a = 0, b = 0;
    // This moves pageIds' cursor to its end. i counts every row, while a and b count library and
    // own models apart. For example, CarType values 0, 5 and 0 give CarIDA1, CarIDB1 and CarIDA2,
    // with counts 3, 2 and 1.
    for (pageIds.first(); !pageIds.eof(); pageIds.next()) {
        ++i;
        p.add(QStringLiteral("KQOwnID%1").arg(i), pageIds.fieldByName(u"KQOwnID").asString());
        const QString car = pageIds.fieldByName(u"CarID").asString();
        if (pageIds.fieldByName(u"CarType").asInteger() != 0)
            p.add(QStringLiteral("CarIDB%1").arg(++b), car);
        else
            p.add(QStringLiteral("CarIDA%1").arg(++a), car);
        p.add(QStringLiteral("IqryDocEntry%1").arg(i), pageIds.fieldByName(u"DocEntry").asString());
    }
    // An empty page still sends all three counters, each as 0.
    p.add(QStringLiteral("DocEntryCount"), i);
    p.add(QStringLiteral("CarIDACount"), a);
    p.add(QStringLiteral("CarIDBCount"), b);
    return p;
}

ParamText detailTail(bool canLookPrice)
{
    ParamText p;
    // Without the right the tail is empty and adds no line.
    if (canLookPrice)
        p.add(QStringLiteral("IsCanLookPrice"), 1);
    return p;
}

}  // namespace enquirylist
