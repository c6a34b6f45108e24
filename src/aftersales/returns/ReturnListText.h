#pragma once
// The rules of the return forms that need no widget: the states of the two lists, the filter lines of a search,
// what a card shows of a part's status, of a return's result and of its pictures, the reminder after new pictures,
// and the checks of the return dialog. Tested without the forms.

#include "aftersales/StateLists.h"
#include "forms/ListRequestLines.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class MemTable;

namespace returns {

inline const QString kApplyBusiness = QStringLiteral("GetReturnGoodsApplyForCust");
inline const QString kReturnsBusiness = QStringLiteral("GetReturnGoodsForCust");
constexpr int kPageSize = 10;
// The server's answer ("Msg") to an application it accepted.
inline const QString kAccepted = QStringLiteral("0");
inline const QString kProgressTitle = QStringLiteral("读取申请信息：");
using aftersales::kNothingFound;

// One state of a list: its ribbon button, the button's hint, "DocKind" and the state label's text.
struct ListState {
    QString caption;
    QString hint;
    QString docKind;
    QString label;
    QString group;  // the ribbon group that holds the button
};
QList<ListState> applicationStates();  // "等待审批", "已审批未收货", "平台已收货", "审批不通过"
QList<ListState> recordStates();       // "未完成退货", "已完成退货"

// What the search head holds when a search starts, and its filter lines in the order sent.
using SearchInput = paging::SearchConditions;
using paging::searchLines;

// A part's processing status on an application card (both columns): received, shipped, … or "未知".
QString partStatusText(const QString& statusId);
// The result of a finished return ("退现", "不退", "代卖"); "" for any other code.
QString returnResultText(const QString& code);

// The pictures of a returned part: the count of `docId` in a picture-count table (DocID, PartImgNum), or nullopt
// when it has no row.
std::optional<int> pictureCount(MemTable* counts, const QString& docId);
struct PictureBadge {
    QString hint;
    int image;  // entry of the form's small image list: 7 with pictures, 1 without
    bool operator==(const PictureBadge&) const = default;
};
PictureBadge pictureBadge(std::optional<int> count);

// The reminder after pictures were added to an application's part or to a returned part.
inline const QString kReminderCaption = QStringLiteral("售后管理");
QString applicationPicturesReminder(const QString& corpShortName, const QString& partName);
QString returnedPartPicturesReminder(const QString& corpShortName, const QString& partName);

// The return dialog's checks, in order; the text to show and the field to focus, or nullopt when it may close.
enum class DialogField { Quantity, Reason };
struct DialogRefusal {
    QString text;
    DialogField field;
    bool operator==(const DialogRefusal&) const = default;
};
std::optional<DialogRefusal> checkReturnDialog(const QString& quantity, const QString& reason, int maxNum);
QString maxNumText(int maxNum);  // "（可申请退货数量【n】）"

}  // namespace returns
