#pragma once
// The delivery-note list's own lines of the paged requests (business "GetDeliveryDocumentsNew") and what its
// search head turns into them: the status every request of a count repeats, the filter lines of a search, the key
// lines of the details request built from a page's id rows, the return application, and what a note card offers.
// Widget-free, so each rule is tested without the form.

#include "forms/ListRequestLines.h"
#include "platform/core/ParamText.h"
#include "purchasing/PurchasingBusiness.h"

#include <QString>
#include <QStringList>

class MemTable;

namespace deliverylist {

inline const QString& kBusiness = purchasingdocs::kDeliveryBusiness;
inline const QString kReturnBusiness = QStringLiteral("GetReturnGoodsApplyForCust");
constexpr int kPageSize = 10;

// FDocKind, sent as "DocStatus": every note, the notes awaiting receipt, the received notes.
inline const QString kAllNotes = QString();
inline const QString kPending = QStringLiteral("0");
inline const QString kReceived = QStringLiteral("1");

inline const QString kTitle = QStringLiteral("我的发货单");
inline const QString kNothingFound = QStringLiteral("很抱歉，没有找到符合条件的发货单。");
inline const QString kProgressTitle = QStringLiteral("读取单据信息：");
inline const QString kReturnAccepted = QStringLiteral("退货申请已提交成功。");
inline const QString kReturnTooMany = QStringLiteral("您申请的退货数量超出可退货数量，请刷新后再申请");
// The server's "Msg" for an application it took.
inline const QString kReturnTaken = QStringLiteral("0");
inline const QString kReminderCaption = QStringLiteral("售后管理");

// The status selector: its captions in item order and the FDocKind each sets.
QStringList statusCaptions();                 // "所有状态", "待收货", "已收货"
QString statusOfChoice(int index);            // "", "0", "1"; "" out of range
int choiceOfStatus(const QString& docKind);   // the item of a FDocKind; 0 for any other
// The heading after a search: "我的发货单：全部", "…：待收货", "…：已收货".
QString headingOfChoice(int index);

// "DocStatus=" with the kind, sent also when empty.
ParamText listLines(const QString& docKind);
// "DlvCfmID<i>=" per id row of the page (field DocEntry), in page order, then "DocEntryCount=".
ParamText detailKeys(MemTable& pageIds);

// What the search head holds when a search starts: the conditions every card list's head has (its document
// number is the waybill's, "货运单号："), and the note list's transport and depot.
struct SearchInput : paging::SearchConditions {
    QString logistics;  // the chosen item's text
    QString depot;      // "货运网点："
};
// The filter lines of a search, in the order sent: the shared head's lines, then while the further conditions show
// "Logistics" unless "不限" is chosen and "FrDpNtNm" as typed (a blank-only text is no condition).
QStringList searchLines(const SearchInput& input);

// The return application of one received part: the quantity as typed, the reason trimmed and on one line.
ParamText returnParams(const QString& partId, const QString& applyId, const QString& reason, const QString& quantity);
// The reminder after an accepted return application.
QString returnReminder(const QString& corpShortName);
// The reminder after new pictures of a note.
QString notePicturesReminder(const QString& corpShortName, const QString& waybill);

// What a note card offers: its pictures unless the note is voided, the whole-note receipt while nobody signed.
struct NoteCommands {
    bool pictures = false;  // "单据图片管理"
    bool receipt = false;   // "确认收货"
    bool operator==(const NoteCommands&) const = default;
};
NoteCommands noteCommands(const QString& status, const QString& rcvMan);

}  // namespace deliverylist
