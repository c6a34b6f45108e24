/*
 * Parses the compiled-in region TSV into Region rows once and turns the rows of one level into an
 * in-memory table, whose stream bytes become the CA00<level>.DAT files. parse checks the header
 * and then each row's column count, level, code digits, id length, name length and parent fields;
 * all() keeps the parsed rows in a function-local static. fillTable picks one level's rows,
 * tableFileBytes serializes them, and writeMissingTables saves each absent file. idForCode derives
 * an id from a division code on its own; parse reads the ids from the file and does not call it.
 */
#include "frame/Regions.h"

#include "platform/core/MemTable.h"
#include "platform/core/MemTableStream.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

namespace regions {

namespace {

// The exact header cells, compared after trimming the whole first line, so a header with extra,
// missing or reordered columns fails parse.
const QList<QByteArray> kHeader = {"level", "code", "parent", "id", "parentid", "name"};

bool isDigits(const QString& s)
{
    // Empty text is not a code; only ASCII 0 to 9 count, so full-width digits fail.
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

}  // namespace

QString idForCode(const QString& code)
{
    // uuid5(URL namespace, "urn:region-code"): fixed, so every copy of the table and the server agree.
    static const QUuid ns = QUuid::createUuidV5(QUuid(QStringLiteral("6ba7b811-9dad-11d1-80b4-00c04fd430c8")),
                                                QByteArrayLiteral("urn:region-code"));
    // Each code's UTF-8 bytes are hashed into the fixed namespace; the text is upper case without
    // braces, 36 characters, which is the id length parse demands.
    return QUuid::createUuidV5(ns, code.toUtf8()).toString(QUuid::WithoutBraces).toUpper();
}

QList<Region> parse(const QByteArray& tsv, QString* error)
{
    QList<Region> rows;
    // Splitting on '\n' keeps a trailing '\r' on each line of a CRLF file: the row loop chops it,
    // while the header relies on trimmed().
    const QList<QByteArray> lines = tsv.split('\n');
    // Every failure returns an empty list, so a caller never receives the rows before a bad line;
    // line numbers are 1-based.
    auto fail = [&](int line, const QString& why) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(why);
        return QList<Region>();
    };
    if (lines.isEmpty() || lines.first().trimmed().split('\t') != kHeader)
        return fail(1, QStringLiteral("missing header"));
    for (int i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        // Blank lines, including the empty piece after a final newline, are skipped rather than
        // rejected.
        if (line.isEmpty())
            continue;
        const QList<QByteArray> cells = line.split('\t');
        if (cells.size() != 6)
            return fail(i + 1, QStringLiteral("expected 6 columns"));
        Region r;
        bool ok = false;
        // ok stays false for a non-numeric level cell, and the check below rejects it.
        r.level = cells[0].toInt(&ok);
        r.code = QString::fromLatin1(cells[1]);
        r.parentCode = QString::fromLatin1(cells[2]);
        r.id = QString::fromLatin1(cells[3]);
        r.parentId = QString::fromLatin1(cells[4]);
        r.name = QString::fromUtf8(cells[5]);
        // A level outside 1..3, a non-digit code, an id not exactly 36 characters, or a name that
        // is empty or longer than 100 (the Name column width) rejects the row; the 2, 4 or 6 digit
        // length of a code is not checked here.
        if (!ok || r.level < Province || r.level > District || !isDigits(r.code) || r.id.size() != 36
            || r.name.isEmpty() || r.name.size() > 100)
            return fail(i + 1, QStringLiteral("bad row"));
        // A province must have neither parent code nor parent id, and every other level must have
        // both; e.g. a city row with a code parent but an empty parentid fails here.
        if ((r.level == Province) != r.parentCode.isEmpty() || (r.level == Province) != r.parentId.isEmpty())
            return fail(i + 1, QStringLiteral("bad parent"));
        rows.append(r);
    }
    return rows;
}

const QList<Region>& all()
{
    // Filled on the first call only; a missing resource or a malformed file both leave the list
    // empty for the rest of the run, since parse's error text is discarded.
    static const QList<Region> rows = [] {
        QFile file(QStringLiteral(":/frame/regions.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            return QList<Region>();
        return parse(file.readAll());
    }();
    return rows;
}

void fillTable(MemTable& table, Level level)
{
    // Provinces get two columns, cities and districts three with parentid in the middle; the
    // RowValues built below must follow this column order.
    FieldDefs defs;
    defs.append(FieldDef{QStringLiteral("DocEntry"), FieldType::String, 36});
    if (level != Province)
        defs.append(FieldDef{QStringLiteral("parentid"), FieldType::String, 36});
    defs.append(FieldDef{QStringLiteral("Name"), FieldType::String, 100});
    QList<RowValues> rows;
    for (const Region& r : all()) {
        if (r.level != level)
            continue;
        if (level == Province)
            rows.append(RowValues{r.id, r.name});
        else
            rows.append(RowValues{r.id, r.parentId, r.name});
    }
    table.loadFrom(defs, rows);
}

QByteArray tableFileBytes(Level level)
{
    MemTable table;
    fillTable(table, level);
    return memtablestream::save(table);
}

QString tableFileName(Level level)
{
    // Level 2 gives "CA002.DAT"; the pattern holds for the single-digit levels 1 to 3.
    return QStringLiteral("CA00%1.DAT").arg(int(level));
}

int writeMissingTables(const QString& dataPath)
{
    int written = 0;
    const QDir dir(dataPath);
    // Each level is handled on its own: an existing file is never overwritten, and a failure to
    // open, write or commit one file does not stop the others.
    for (Level level : {Province, City, District}) {
        const QString path = dir.filePath(tableFileName(level));
        if (QFile::exists(path))
            continue;
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves no partial file that the exists check would later accept.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            continue;
        const QByteArray bytes = tableFileBytes(level);
        // A short write is not committed, and the uncommitted temporary is discarded when the
        // QSaveFile goes out of scope.
        if (file.write(bytes) == bytes.size() && file.commit())
            ++written;
    }
    return written;
}

}  // namespace regions
