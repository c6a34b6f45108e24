/*
 * Text rules for the VIN forms: normalising, labels, reading the decoder's reply into ids, and
 * building the request parameters. readReply feeds quotedIdList and errorCodeText, and chooseModel
 * reads the MemTable that the models request filled.
 */
#include "forms/vin/VinRules.h"

#include "platform/core/DelimitedText.h"
#include "platform/core/MemTable.h"

#include <QRegularExpression>

namespace vin {

QString noticeText()
{
    return QStringLiteral("(您录入的车架号码含有字母'I','O'或者'Q',系统已经自动为您修正为对应的数字'1','0'或者'9')");
}

QString noticeTextFullWidth()
{
    return QStringLiteral("（您录入的车架号码含有字母'I','O'或者'Q',系统已经自动为您修正为对应的数字'1','0'或者'9'）");
}

QString NormalizeVIN(const QString& text)
{
    QString out = text;
    // The replacement is case-insensitive, so lower-case letters map too: "ioq" becomes "109".
    out.replace(QChar(u'I'), QChar(u'1'), Qt::CaseInsensitive);
    out.replace(QChar(u'O'), QChar(u'0'), Qt::CaseInsensitive);
    out.replace(QChar(u'Q'), QChar(u'9'), Qt::CaseInsensitive);
    return out;
}

QString lengthText(const QString& text)
{
    // The text is trimmed before counting: " AB1 " gives 3.
    return QStringLiteral("【号码长度：") + QString::number(text.trimmed().size()) + QStringLiteral("位】");
}

QString tooShortText() { return QStringLiteral("您输入的车架号码不够17位！"); }
QString notFoundText() { return QStringLiteral("没有查询到对应的车型信息"); }
QString libraryUnknownText() { return QStringLiteral("当前车型库没有对应的车型信息"); }
QString noReplyText() { return QStringLiteral("没有返回数据"); }

QString errorCodeText(const QString& code)
{
    // The comparison is exact, so "e1" or " E1" falls through to the check-rule text.
    if (code == u"E1")
        return QStringLiteral("VIN码不是17位");
    if (code == u"E2")
        return QStringLiteral("VIN码包含了错误字符 ‘ O ’ ， ‘ I ’ ， ‘ Q ’ ！");
    if (code == u"E3")
        return QStringLiteral("此VIN码是奔驰的底盘号非标准VIN码");
    if (code == u"E4")
        return QStringLiteral("此VIN码是非国标码");
    return QStringLiteral("此VIN码不符合校验规则或为非国标码");
}

QString quotedIdList(const QStringList& ids)
{
    QStringList quoted;
    // id is a copy, so doubling its quotes leaves the input list untouched: O'K becomes 'O''K'.
    for (QString id : ids)
        quoted << u'\'' + id.replace(u'\'', QStringLiteral("''")) + u'\'';
    return quoted.join(u',');
}

DecodedReply readReply(bool result, const QString& vinList)
{
    DecodedReply out;
    // When Result is false there are no ids; the plain not-found label is used, and the no-data
    // text is logged.
    if (!result) {
        out.notFoundLabel = notFoundText();
        out.liyangResult = noReplyText();
        return out;
    }
    // Lines as a string list reads them: a break at the very end opens no further line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    // \r\n is tried first, so a CRLF counts as one break, not two.
    QStringList lines = vinList.split(breaks);
    // Only one trailing empty line is dropped: "A\n\n" still leaves an empty second line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    out.liyangResult = delimited::commaText(lines);
    const qsizetype n = lines.size();
    if (n == 0) {
        out.notFoundLabel = notFoundText();
    } else if (n == 1) {
        out.notFoundLabel = errorCodeText(lines[0]);
    } else {
        out.ids << lines[0];
        for (qsizetype i = 1; i <= n - 3; ++i)
            out.ids << lines[i];
        out.liYangID = quotedIdList(out.ids);
    }
    return out;
}

ParamText modelsParams(const QString& liYangID)
{
    return ParamText::query(1, QStringLiteral("LiYangID"), liYangID);
}

ParamText logParams(const QString& typedVin, const QString& normalizedVin, const QString& liyangResult,
                    const QString& shownNotFound, const QString& liYangID)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 6);
    p.add(QStringLiteral("VINOld"), typedVin);
    p.add(QStringLiteral("VINNew"), normalizedVin);
    p.add(QStringLiteral("liyangResult"), liyangResult);
    p.add(QStringLiteral("SResult"), shownNotFound);
    p.add(QStringLiteral("CarTypeID"), liYangID);
    p.add(QStringLiteral("ResultDataset"), 0);
    return p;
}

ParamText ownerParams(const QString& vin)
{
    // The VIN is trimmed here, unlike in the models and log parameters.
    return ParamText::query(9, QStringLiteral("VIN"), vin.trimmed());
}

Choice chooseModel(const MemTable& models)
{
    // Returns the default Choice (show the dialog, row -1) when there is nothing to pick.
    if (!models.active() || models.recordCount() == 0)
        return {};
    const int n = models.recordCount();
    if (n == 1)
        return {false, 0};
    const int nameField = models.fieldIndex(QStringLiteral("Name"));
    // Without a Name column the rows cannot be compared, so the user chooses.
    if (nameField < 0)
        return {};
    const QVariant first = models.cell(0, nameField);
    for (int row = 1; row < n; ++row)
        if (models.cell(row, nameField).toString() != first.toString())
            return {};
    // Every row shares the first row's Name: three such rows give row 2.
    return {false, n - 1};
}

}  // namespace vin
