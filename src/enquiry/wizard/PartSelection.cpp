/*
 * Implements page 2's rules that need no widget: building the search and report requests, the
 * result area's geometry, and the edits that adding, changing and removing a line make to the
 * display tables. Every walk over a possibly filtered MemTable runs inside an Unfiltered guard, so
 * rows hidden by the filter are still seen and the filter comes back when the guard leaves scope.
 * Row indices here are 0-based while MemTable record numbers are 1-based, hence the +1 before each
 * setRecNo. appendLine advances the shared *maxSerialNo counter, and applyPartConfig builds on
 * appendLine, lineRow, writeRow and appendRow.
 */
#include "enquiry/wizard/PartSelection.h"

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "platform/core/Guid.h"
#include "platform/core/MemTable.h"
#include "remote/uTools.h"

namespace guideparts {

namespace text {

QString confirmDelete(const QString& name) { return QStringLiteral("是否确定删除 ") + name + QStringLiteral(" 的信息？"); }
QString configCaption(const QString& name) { return name + QStringLiteral(" 配置表"); }
QString newQuality(const QString& qualityText) { return QStringLiteral("品质:") + qualityText; }
QString changedQuality(const QString& qualityText) { return QStringLiteral("品质：") + qualityText; }

}  // namespace text

namespace {

const QString kRecLive = kq::codes::recLive;
const QString kRecDeleted = kq::codes::recDeleted;

// Walks a table with its filter lifted and puts the filter back afterwards.
class Unfiltered {
public:
    // The guard toggles the filter only when it was on. A nested guard on the same table, as when
    // appendLine runs inside applyPartConfig, therefore sees it already off and does nothing, and
    // the outer guard restores it.
    explicit Unfiltered(MemTable& table) : m_table(table), m_was(table.filtered())
    {
        if (m_was)
            m_table.setFiltered(false);
    }
    ~Unfiltered()
    {
        if (m_was)
            m_table.setFiltered(true);
    }

private:
    MemTable& m_table;
    bool m_was;
};

// An out-of-range row makes setRecNo fail, and then nothing is written.
void writeRow(MemTable& table, int row, const QList<std::pair<QString, QVariant>>& values)
{
    if (!table.setRecNo(row + 1))
        return;
    table.edit();
    for (const auto& [field, value] : values)
        table.setValue(field, value);
    table.post();
}

void appendRow(MemTable& table, const QList<std::pair<QString, QVariant>>& values)
{
    // A closed table is opened first, so the append has a dataset to go into.
    if (!table.active())
        table.open();
    table.append();
    for (const auto& [field, value] : values)
        table.setValue(field, value);
    table.post();
}

QString cellText(MemTable& table, int row, QStringView field) { return table.value(row, field).toString(); }

// The part's own fields of a row, as the lines and the configuration dialog's part rows both carry them (the
// quantity under `numField`).
LineView partOf(MemTable& table, int row, QStringView numField)
{
    LineView v;
    v.DocEntry = cellText(table, row, u"DocEntry");
    v.KQPartID = cellText(table, row, u"KQPartID");
    v.Name = cellText(table, row, u"Name");
    v.Num = cellText(table, row, numField);
    v.CstQlt = cellText(table, row, u"CstQlt");
    v.CstPartNO = cellText(table, row, u"CstPartNO");
    v.Remark = cellText(table, row, u"Remark");
    return v;
}

}  // namespace

// Worked example: "  front  bumper" first splits at the blank at 0, giving an empty word that is
// skipped, and the rest trims to "front  bumper". That yields "front", then "bumper". Only the
// space character splits words; tabs stay inside a word.
QStringList searchWords(const QString& text)
{
    QStringList words;
    QString rest = text;
    while (!rest.isEmpty()) {
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        const QString word = blank < 0 ? rest : rest.left(blank);
        rest = blank < 0 ? QString() : rest.mid(blank + 1).trimmed();
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

// For "front bumper" this adds KEY1=front, KEY2=bumper and count=2, while KeyName keeps the text
// exactly as typed.
ParamText searchParams(const QString& text)
{
    ParamText p;
    p.add(QStringLiteral("Type"), 3);
    p.add(QStringLiteral("Kind"), 1);
    p.add(QStringLiteral("KeyName"), text);
    const QStringList words = searchWords(text);
    for (int i = 0; i < words.size(); ++i)
        p.add(QStringLiteral("KEY") + QString::number(i + 1), words[i]);
    p.add(QStringLiteral("count"), int(words.size()));
    p.add(QStringLiteral("DataAction"), 2);
    return p.setResultDataset(true);
}

ParamText keywordReportParams(const QString& catalogueId, const QString& searchKey)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 5);
    p.add(QStringLiteral("DocEntry"), catalogueId);
    p.add(QStringLiteral("KeyName"), searchKey);
    return p.prepareForUpdateTable();
}

// Whole tiles per row: a width of 650 gives 650/210 = 3, and any width below 210 still gives 1.
int resultColumns(int areaWidth) { return qMax(1, areaWidth / kTileWidth); }

int resultAreaHeight(int count, int columns)
{
    const int perRow = qMax(1, columns);
    // Rows are the ceiling of count/perRow. For example, 7 tiles in 3 columns give 3 rows and a
    // height of 3*(50+7)+12 = 183. A count of 0 gives only the 12-pixel padding.
    const int rows = (qMax(0, count) + perRow - 1) / perRow;
    return rows * (kTileHeight + 7) + 12;
}

LineView lineOf(MemTable& lines, int row)
{
    LineView v = partOf(lines, row, u"Num");
    v.SerialNo = lines.value(row, u"SerialNo").toInt();
    v.Status = cellText(lines, row, u"Status");
    v.PartType = lines.value(row, u"PartType").toInt();
    return v;
}

int lineRow(MemTable& lines, const QString& lineId)
{
    return lines.findRow({QStringLiteral("DocEntry")}, {lineId});
}

// The guard lifts the filter so the append lands in the full table.
int appendLine(PartTables& tables, LineView line)
{
    MemTable& lines = *tables.lines;
    const Unfiltered all(lines);
    // The counter is incremented before use, so a counter at 0 gives the first line number 1.
    // Nothing here lowers it, which keeps removed numbers from being reused.
    line.SerialNo = ++*tables.maxSerialNo;
    appendRow(lines, {{QStringLiteral("DocEntry"), line.DocEntry},
                      {QStringLiteral("SerialNo"), line.SerialNo},
                      {QStringLiteral("KQPartID"), line.KQPartID},
                      {QStringLiteral("Name"), line.Name},
                      {QStringLiteral("Num"), line.Num},
                      {QStringLiteral("CstPartNO"), line.CstPartNO},
                      {QStringLiteral("Remark"), line.Remark},
                      {QStringLiteral("CstQlt"), line.CstQlt},
                      {QStringLiteral("PartType"), line.PartType},
                      {QStringLiteral("Status"), kRecLive}});
    return line.SerialNo;
}

void applyPartConfig(PartTables& tables, MemTable& parts, MemTable& config, const QString& editId,
                     const std::function<void(const LineView&)>& added)
{
    // A closed or empty parts table changes nothing.
    if (!parts.active() || parts.isEmpty())
        return;
    MemTable& lines = *tables.lines;
    MemTable& shown = *tables.config;
    const Unfiltered allLines(lines);
    const Unfiltered allShown(shown);
    const Unfiltered allConfig(config);
    for (int p = 0; p < parts.recordCount(); ++p) {
        LineView part = partOf(parts, p, u"num");
        const QString lineId = part.DocEntry;
        // Every part row whose id differs from editId is treated as new, so if no row matches, all
        // of them become new lines.
        const bool isNew = lineId != editId;
        if (isNew) {
            part.Status = kRecLive;
            part.SerialNo = appendLine(tables, part);
            if (added)
                added(part);
        } else {
            // An edited line changes only Num, CstPartNO, Remark and CstQlt; its name, part id and
            // line number stay. If the line is not found, its configuration rows below are still
            // applied.
            const int row = lineRow(lines, lineId);
            if (row >= 0)
                writeRow(lines, row, {{QStringLiteral("Num"), part.Num},
                                      {QStringLiteral("CstPartNO"), part.CstPartNO},
                                      {QStringLiteral("Remark"), part.Remark},
                                      {QStringLiteral("CstQlt"), part.CstQlt}});
        }

        // The line's configuration: the stored rows in order are written over, the rest appended.
        QList<int> stored;
        // Only an edited line can already own rows in the shown configuration table, so a new line
        // collects no positions.
        if (!isNew) {
            for (int s = 0; s < shown.recordCount(); ++s)
                if (cellText(shown, s, u"DocEntry") == lineId)
                    stored << s;
        }
        int used = 0;
        for (int c = 0; c < config.recordCount(); ++c) {
            if (cellText(config, c, u"DocEntry") != lineId)
                continue;
            const QList<std::pair<QString, QVariant>> values{
                {QStringLiteral("name"), cellText(config, c, u"name")},
                {QStringLiteral("value"), cellText(config, c, u"value")},
                {QStringLiteral("ConfigID"), cellText(config, c, u"ConfigID")},
                {QStringLiteral("CfgValueID"), cellText(config, c, u"CfgValueID")},
                {QStringLiteral("ShowOrder"), config.value(c, u"ShowOrder")}};
            // Example: the edited line has 3 stored rows and the dialog gives 2. The first two are
            // written over, and the loop after this clears the third's ConfigID and CfgValueID
            // while keeping its name and value. With 4 dialog rows, 3 are written over and 1 is
            // appended.
            if (used < stored.size()) {
                writeRow(shown, stored[used++], values);
            } else {
                auto row = values;
                // An appended row gets a fresh GUID as its own row id, plus the line id as
                // DocEntry.
                row.prepend({QStringLiteral("DatarowID"), guid::newGuidString()});
                row.prepend({QStringLiteral("DocEntry"), lineId});
                appendRow(shown, row);
            }
        }
        for (int s = used; s < stored.size(); ++s)
            writeRow(shown, stored[s], {{QStringLiteral("ConfigID"), QString()}, {QStringLiteral("CfgValueID"), QString()}});
    }
}

bool removeLine(PartTables& tables, const QString& lineId)
{
    MemTable& lines = *tables.lines;
    MemTable& shown = *tables.config;
    const Unfiltered allLines(lines);
    const Unfiltered allShown(shown);
    // A missing or closed loaded table counts the line as unsaved, so it is deleted outright.
    const bool saved = tables.loadedLines && tables.loadedLines->active() &&
                       tables.loadedLines->findRow({QStringLiteral("DocEntry")}, {lineId}) >= 0;
    const int row = lineRow(lines, lineId);
    if (saved) {
        if (row >= 0)
            writeRow(lines, row, {{QStringLiteral("Status"), kRecDeleted}});
    } else {
        // Walking backwards means each deletion only shifts rows that have already been visited.
        for (int s = shown.recordCount() - 1; s >= 0; --s) {
            if (cellText(shown, s, u"DocEntry") == lineId && shown.setRecNo(s + 1))
                shown.deleteRecord();
        }
        if (row >= 0 && lines.setRecNo(row + 1))
            lines.deleteRecord();
    }
    // The custom-information row is keyed by RecordGUID equal to the line id, and it is removed in
    // both branches.
    if (tables.userData && tables.userData->active()) {
        const int value = tables.userData->findRow({QStringLiteral("RecordGUID")}, {lineId});
        if (value >= 0 && tables.userData->setRecNo(value + 1))
            tables.userData->deleteRecord();
    }
    return saved;
}

bool hasLiveLine(MemTable& lines, const QString& catalogueId)
{
    const Unfiltered all(lines);
    // Both the part id and the live status must match, so lines marked deleted do not count.
    return lines.findRow({QStringLiteral("KQPartID"), QStringLiteral("Status")}, {catalogueId, kRecLive}) >= 0;
}

int liveLineCount(MemTable& lines)
{
    const Unfiltered all(lines);
    int n = 0;
    for (int r = 0; r < lines.recordCount(); ++r)
        n += cellText(lines, r, u"Status") == kRecLive ? 1 : 0;
    return n;
}

QString configText(MemTable& config, const QString& lineId)
{
    const Unfiltered all(config);
    QString out;
    for (int r = 0; r < config.recordCount(); ++r) {
        if (cellText(config, r, u"DocEntry") != lineId)
            continue;
        // Rows whose value is blank or only spaces are left out of the text.
        const QString value = cellText(config, r, u"value").trimmed();
        if (value.isEmpty())
            continue;
        out += QStringLiteral("  ") + cellText(config, r, u"name") + QStringLiteral("：") + value;
    }
    // Each piece starts with two blanks, and the final trim drops the leading pair. For example,
    // rows (Colour, "red") and (Size, " ") give "Colour：red".
    return out.trimmed();
}

QString qualityText(const QString& quality) { return PartQualityText(quality); }

}  // namespace guideparts
