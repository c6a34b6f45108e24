#pragma once
// The lines the server-paged card lists build alike: the list's own lines every request of a count repeats, and
// the filter lines a search head turns its conditions into.

#include "platform/core/ParamText.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class MemTable;

namespace paging {

// A drop-down item that sets no condition.
inline const QString kAnyChoice = QStringLiteral("不限");
// How goods travel, as the lists' "物流方式"/"发货方式" drop-downs offer it: "不限", "汽运", "快递", "大巴", "铁路",
// "空运", "其它".
QStringList logisticsChoices();

// "DocKind=" and the list's status line ("<statusKey>=").
ParamText listLines(const QString& docKind, const QString& statusKey, const QString& docStatus);

// The keys of a page's details request that name each document by its DocEntry: "<keyPrefix>1", "<keyPrefix>2", …
// in the order of the page's id rows, then "DocEntryCount".
ParamText documentKeys(MemTable& pageIds, const QString& keyPrefix);

// What a list's search head holds when a search starts: the vehicle conditions of its first row and, under
// "更多筛选条件", the document number and the entry period.
struct SearchConditions {
    QString partName;
    QString plate;
    QString ownerId;         // the vehicle chosen with the picker; empty for none
    bool moreShown = false;  // the further conditions count only while they are shown
    QString docNum;
    std::optional<QDate> from;  // set when its box is ticked
    std::optional<QDate> to;
};
// The filter lines of those conditions, in the order sent: "PartName", "PlateNum" and "KQOwnID", then while the
// further conditions show "DocNum", "CredateF" and "CredateE". Texts go as typed (a blank-only text is no
// condition); dates go as yyyy-MM-dd, whatever the user's locale is.
QStringList searchLines(const SearchConditions& input);

// The filter lines of a search, in the order added.
class FilterLines {
public:
    // "<key>=<value>" with the value as typed; a blank-only value is no condition.
    void text(const QString& key, const QString& value);
    // "<key>=<value>" unless the value is empty.
    void exact(const QString& key, const QString& value);
    // "<key>=yyyy-MM-dd", which reads the same whatever the user's locale is; nothing when unset.
    void date(const QString& key, const std::optional<QDate>& value);
    // "<key>=<item>" unless the item is "不限" (or empty).
    void choice(const QString& key, const QString& item);

    // The conditions of a head's first row: "PartName" and "PlateNum" as typed, "KQOwnID" of the picked vehicle.
    void vehicle(const QString& partName, const QString& plate, const QString& ownerId);
    // The entry period of the further conditions: "CredateF" and "CredateE".
    void entered(const std::optional<QDate>& from, const std::optional<QDate>& to);

    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
};

}  // namespace paging
