#pragma once
// The purchase-order list's own lines of the paged requests (business "GetPurchaseDocumentsNew") and what its
// search head turns into them: the list kind and status every request repeats, the filter lines of a search, the
// key lines of the details request built from a page's id rows, and the choices of the head's drop-downs.
// Widget-free, so each rule is tested without the form.

#include "forms/ListRequestLines.h"
#include "platform/core/ParamText.h"
#include "purchasing/PurchasingBusiness.h"

#include <QList>
#include <QString>
#include <QStringList>

class MemTable;

namespace purchaselist {

inline const QString& kBusiness = purchasingdocs::kPurchaseBusiness;
constexpr int kPageSize = 10;
inline const QString kOwnList = QStringLiteral("0");     // "我的采购单"
inline const QString kVoidedList = QStringLiteral("1");  // "已作废采购单"
// The voided list's two kinds, sent as "PchStats".
inline const QString kWholeOrderVoided = QStringLiteral("0");  // "整单作废"
inline const QString kPartlyVoided = QStringLiteral("1");      // "部分作废"

inline const QString kAnyChoice = paging::kAnyChoice;
inline const QString kNothingFound = QStringLiteral("很抱歉，没有找到符合条件的采购单。");
inline const QString kProgressTitle = QStringLiteral("读取单据信息：");

// "DocKind=" and "PchStats=": the list's own lines, repeated by every request of a count.
ParamText listLines(const QString& docKind, const QString& docStatus);
// "PurchaseID<i>=" per id row of the page (field DocEntry), in page order, then "DocEntryCount=".
ParamText detailKeys(MemTable& pageIds);

// What the search head holds when a search starts: the conditions every card list's head has, and the order
// list's two further drop-downs.
struct SearchInput : paging::SearchConditions {
    QString logistics;  // the chosen item's text
    QString settlement;
};
// The filter lines of a search, in the order sent: the shared head's lines, then while the further conditions show
// "Logistics" and "Settlment" unless "不限" is chosen.
QStringList searchLines(const SearchInput& input);

// The status drop-down of a list kind: its captions and the "PchStats" each selects (empty: any).
struct StatusChoice {
    QString caption;
    QString status;
    bool operator==(const StatusChoice&) const = default;
};
QList<StatusChoice> statusChoices(bool voidedList);
// "PchStats" of the status item at `index` in a list kind: in the voided list "0" for the first item and "1" for
// any other, never a status id.
QString statusOfChoice(bool voidedList, int index);

QStringList settlementChoices();  // "不限", "代收", "转账"
QStringList logisticsChoices();   // "不限", "汽运", "快递", "大巴", "铁路", "空运", "其它"

}  // namespace purchaselist
