/*
 * Renders an enquiry's print page from an HTML template. Each {{Name}} placeholder takes a header
 * variable, and a {{#parts}}…{{/parts}} block is repeated once for each part row. templateText
 * falls back to defaultTemplate when the stored template is empty. partRows collects one enquiry's
 * rows for render. document wraps the resulting HTML in a DataOnlyDocument that fetches no
 * resources.
 */
#include "enquiry/EnquiryPrint.h"

#include "platform/core/MemTable.h"
#include "remote/uTools.h"

#include <QRegularExpression>

#include <functional>

namespace enquiryprint {

namespace {

const QString kRowsStart = QStringLiteral("{{#parts}}");
const QString kRowsEnd = QStringLiteral("{{/parts}}");

// A value as text of the page: markup characters escaped, its line breaks kept as breaks.
QString asText(const QString& value)
{
    // The value is escaped first, so the <br/> tags added afterwards stay markup. CRLF is folded
    // before lone CR, so one break stays one break.
    QString html = value.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    html.replace(QChar(u'\r'), QChar(u'\n'));
    // Character 11, the vertical tab, also counts as a line break.
    html.replace(QChar(11), QChar(u'\n'));
    html.replace(QChar(u'\n'), QStringLiteral("<br/>"));
    return html;
}

QString fill(const QString& text, const std::function<QString(const QString&)>& value)
{
    // Blanks inside the braces are allowed. The pattern needs word characters, so "#parts" and
    // "/parts" never match it.
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{\\s*(\\w+)\\s*\\}\\}"));
    QString out;
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The text between matches is copied unchanged; a name the callback does not know is
        // replaced by an empty string.
        out += text.mid(last, m.capturedStart() - last);
        out += asText(value(m.captured(1)));
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

}  // namespace

QString defaultTemplate()
{
    return QStringLiteral(
        "<html><body style=\"font-family:'Noto Sans CJK SC'; font-size:10pt;\">"
        "<p align=\"center\" style=\"font-size:16pt; font-weight:bold;\">{{CustName}} 询价单</p>"
        "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">"
        "<tr><td>询价单号：{{DocNum}}</td><td>车架号码：{{VIN}}</td></tr>"
        "<tr><td colspan=\"2\">KQ车型简称：{{CarTypeName}}</td></tr>"
        "</table><br/>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\" style=\"border-color:#808080;\">"
        "<tr style=\"background-color:#E8EDF4; font-weight:bold;\">"
        "<td width=\"6%\" align=\"center\">序号</td><td width=\"26%\">配件名称</td><td width=\"18%\">配件编码</td>"
        "<td width=\"12%\">品质</td><td width=\"8%\" align=\"right\">数量</td><td>配件描述</td></tr>"
        "{{#parts}}<tr><td align=\"center\">{{SerialNo}}</td><td>{{PartName}}</td><td>{{CstPartNO}}</td>"
        "<td>{{CstQlt}}</td><td align=\"right\">{{Num}}</td><td>{{Remark}}</td></tr>{{/parts}}"
        "</table></body></html>");
}

QString templateText(const QByteArray& fileCont)
{
    // A file holding only blanks falls back to the default template too.
    const QString text = QString::fromUtf8(fileCont).trimmed();
    return text.isEmpty() ? defaultTemplate() : text;
}

QString render(const QString& templ, const Variables& vars, const QList<Row>& rows)
{
    // Only these four names are known outside the part rows; any other placeholder there prints as
    // empty.
    const auto head = [&vars](const QString& name) -> QString {
        if (name == u"DocNum")
            return vars.DocNum;
        if (name == u"CarTypeName")
            return vars.CarTypeName;
        if (name == u"VIN")
            return vars.VIN;
        if (name == u"CustName")
            return vars.CustName;
        return {};
    };
    QString out;
    qsizetype pos = 0;
    const QString& text = templ;
    // Each pass copies the text before the next rows marker, then repeats that block once for each
    // row.
    while (pos <= text.size()) {
        const qsizetype start = text.indexOf(kRowsStart, pos);
        if (start < 0) {
            out += fill(text.mid(pos), head);
            break;
        }
        out += fill(text.mid(pos, start - pos), head);
        const qsizetype blockStart = start + kRowsStart.size();
        qsizetype end = text.indexOf(kRowsEnd, blockStart);
        // Without an end marker, the block runs to the end of the template and the loop stops
        // after it.
        const QString block = end < 0 ? text.mid(blockStart) : text.mid(blockStart, end - blockStart);
        // With no rows the block is dropped entirely, which leaves only the table's heading row in
        // the default template.
        for (const Row& row : rows)
            out += fill(block, [&](const QString& name) { return row.contains(name) ? row.value(name) : head(name); });
        if (end < 0)
            break;
        pos = end + kRowsEnd.size();
    }
    return out;
}

QList<Row> partRows(MemTable& parts, const QString& enquiryId)
{
    QList<Row> rows;
    const int enquiry = parts.fieldIndex(u"InquiryID");
    // A table without an InquiryID column gives no rows.
    if (enquiry < 0)
        return rows;
    // Every row of the table, whatever filter the cards left on it.
    parts.setFiltered(false);
    for (int r = 0; r < parts.recordCount(); ++r) {
        // Ids are compared as exact texts.
        if (parts.cell(r, enquiry).toString() != enquiryId)
            continue;
        Row row;
        for (int f = 0; f < parts.fieldCount(); ++f)
            row.insert(parts.fieldDef(f).name, parts.cell(r, f).toString());
        // The stored quality value is replaced by the text PartQualityText gives for it, so
        // {{CstQlt}} prints that text.
        row.insert(QStringLiteral("CstQlt"), PartQualityText(row.value(QStringLiteral("CstQlt"))));
        rows.append(row);
    }
    return rows;
}

QVariant DataOnlyDocument::loadResource(int type, const QUrl& name)
{
    // Every resource request gets an empty result, so no picture or style sheet that the template
    // names is fetched.
    Q_UNUSED(type);
    Q_UNUSED(name);
    return {};
}

std::unique_ptr<QTextDocument> document(const QString& html)
{
    // The caller owns the returned document through the unique_ptr.
    auto doc = std::make_unique<DataOnlyDocument>();
    doc->setHtml(html);
    return doc;
}

}  // namespace enquiryprint
