#pragma once
// The rules of a typed VIN and of the decoder's answer, without widgets: the normaliser every VIN form uses, the
// length label, the reading of the "VINSearch" reply lines, the id list sent for the models, the log line's
// texts and the choice among the models found.

#include "platform/core/ParamText.h"

#include <QString>
#include <QStringList>

class MemTable;

namespace vin {

inline constexpr int kLength = 17;

// The notices shown when the normaliser changed the typed text: the car-model selection's (ASCII brackets) and
// the quick VIN search's (full-width brackets).
QString noticeText();
QString noticeTextFullWidth();

// I becomes 1, O becomes 0 and Q becomes 9, in either letter case; everything else stays as typed.
QString NormalizeVIN(const QString& text);
// Whether the normaliser changes the text (the notice is shown exactly then).
inline bool normalizerChanges(const QString& text) { return NormalizeVIN(text) != text; }

// "【号码长度：n位】" with n the trimmed length.
QString lengthText(const QString& text);
// "搜索" is offered only for a trimmed length of 17.
inline bool searchable(const QString& text) { return text.trimmed().size() == kLength; }
QString tooShortText();  // "您输入的车架号码不够17位！"

// Labels of the not-found page.
QString notFoundText();        // "没有查询到对应的车型信息"
QString libraryUnknownText();  // "当前车型库没有对应的车型信息"
QString noReplyText();         // "没有返回数据", logged when the reply's Result is false
// The label of a one-line reply: E1 … E4, anything else the check-rule text.
QString errorCodeText(const QString& code);

// The decoder's answer read: either the external ids to look up, or the not-found label.
struct DecodedReply {
    QStringList ids;         // empty: nothing to look up
    QString notFoundLabel;   // the label when there are no ids
    QString liyangResult;    // the reply lines as comma text (or noReplyText()), for the log
    QString liYangID;        // the ids as the quoted list sent to the server; empty when no ids
};
// From the reply's Result and VINList: ids are line 0 and lines 1 … n−3 (the last two lines are never ids).
DecodedReply readReply(bool result, const QString& vinList);
// 'A1','B2' (a quote inside an id doubled).
QString quotedIdList(const QStringList& ids);

// The request texts.
ParamText modelsParams(const QString& liYangID);  // "GetCarType" 1
ParamText logParams(const QString& typedVin, const QString& normalizedVin, const QString& liyangResult,
                    const QString& shownNotFound, const QString& liYangID);  // "GetCarOwner" 6
ParamText ownerParams(const QString& vin);  // "GetCarType" 9

// Which model the decode-and-choose sequence takes from the models found.
struct Choice {
    bool showDialog = true;  // the user chooses (or learns that nothing was found)
    int row = -1;            // the row taken without the dialog
};
// One row: taken. No table or no rows: the dialog. Several rows of one Name: the last taken. Otherwise the dialog.
Choice chooseModel(const MemTable& models);

}  // namespace vin
