#pragma once
// What the requests of the cancellation list and of the two return lists have alike: the state a count asks for,
// the key lines of a page's details, and the refusal of a search that found nothing. Widget-free.

#include "platform/core/ParamText.h"

#include <QString>

class MemTable;

namespace aftersales {

// The search's refusal says "采购单" in all of these lists, as the users know them.
inline const QString kNothingFound = QStringLiteral("很抱歉，没有找到符合条件的采购单。");

// "DocKind=", the list's own line that the count and its pages repeat.
ParamText listLines(const QString& docKind);
// "ApplyID<i>=" per id row of the page (field DatarowID), in page order, then "DocCount=".
ParamText detailKeys(MemTable& pageIds);

}  // namespace aftersales
