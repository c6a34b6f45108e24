#pragma once
// What the solution forms decide without widgets: the texts of link kinds and invoice requirements, whether a
// solution can be accepted, which rows share a link (merged "处理 状态" cells), and the
// requests they send.

#include "enquiry/EnquiryBusiness.h"
#include "enquiry/lines/LineDialogRules.h"
#include "forms/SolutionGrids.h"
#include "platform/core/ParamText.h"
#include "platform/core/Vocabulary.h"

#include <QList>
#include <QString>

namespace enquirysolution {

inline const QString kCaption = QStringLiteral("询价解决方案");
using enquirydocs::kEnquiryBusiness;
inline const QString kSolutionBusiness = QStringLiteral("GetEnquirySolutionPost");
// The buyer's decision the accept call names, and the platform's company (the counterpart of enquiry chats).
using domain::codes::sesAccept;
using domain::codes::corpPlatform;

inline const QString kQuestionCaption = QStringLiteral("信息");
inline const QString kNothingToAccept = QStringLiteral("您没有选中任何解决方案配件，无法继续询价");
inline const QString kAskAccept = QStringLiteral("确定接受解决方案，并继续询价吗");
inline const QString kAcceptFailed = QStringLiteral("数据更新失败，请稍后重试或者联系青枫鹿：400-613-2870");
inline const QString kAskCancel = QStringLiteral("您确定要取消此单配件的询价吗");
inline const QString kCancelled = QStringLiteral("此单已取消询价，如需查看，请点击“已作废询价单”");
inline const QString kCancelFailed = QStringLiteral("取消询价失败，请稍后重试或者联系青枫鹿：400-613-2870");

// Link kinds of old and solution lines: the solution grids' own, and 4 for a line that cannot be quoted.
using solutiongrids::lkMerged;
using solutiongrids::lkNormal;
using solutiongrids::lkReplaced;
using solutiongrids::lkSplit;
inline constexpr int lkNoQuote = 4;

// "正常", "合并", "拆分", "替换"; "无法报价" for 4 and any other value.
QString linkKindText(int kind);
// The invoice requirement, the accept rule and the merged kind cells are the solution grids' own.
using solutiongrids::invoiceText;
using solutiongrids::linkRuns;
using solutiongrids::mayAccept;
using solutiongrids::Run;

// GetInquiryDocumentsNew 16 (the pending solution) and 17 (the enquiry behind one made from a solution).
ParamText solutionParams(const QString& orderId);
ParamText sourceParams(const QString& orderId, const QString& lastLinkId);
// GetEnquirySolutionPost 1 with the new enquiry's id and the link's id (made fresh for each attempt).
ParamText acceptParams(const QString& orderId, const QString& newOrderId, const QString& linkId);
// GetInquiryDocumentsNew 6: the enquiry is voided.
ParamText cancelParams(const QString& orderId);

}  // namespace enquirysolution
