#pragma once
// The regions of China (provinces, cities, counties and urban districts) that the company registration offers
// in its address fields, and the region tables Data/CA001.DAT .. CA003.DAT made from them.
//
// The rows come from data/regions.tsv, compiled into the program (":/frame/regions.tsv"). Their ids are the
// district ids the platform server uses ("GetDistrict"): a name-based UUID (v5) of the official division code,
// so both sides derive the same id from the same code (see tools/regions/convert.mjs).

#include <QByteArray>
#include <QList>
#include <QString>

class MemTable;

namespace regions {

enum Level { Province = 1, City = 2, District = 3 };

struct Region {
    int level = 0;
    QString code;        // official division code: 2, 4 or 6 digits
    QString parentCode;  // empty for a province
    QString id;          // DocEntry: GUID text, upper case, no braces
    QString parentId;    // parentid: the parent's id; empty for a province
    QString name;
};

// Parses the TSV (header line first). Answers an empty list and sets `error` on any malformed line.
QList<Region> parse(const QByteArray& tsv, QString* error = nullptr);
// The program's own rows, parsed once.
const QList<Region>& all();

// The id of a division code, as the converter derives it.
QString idForCode(const QString& code);

// The region table of one level with the columns of its file: CA001 `DocEntry`, `Name`; CA002 and CA003
// `DocEntry`, `parentid`, `Name` (texts of at most 36 and 100 characters).
void fillTable(MemTable& table, Level level);
// The stream bytes of Data/CA00<level>.DAT (the in-memory table's own format).
QByteArray tableFileBytes(Level level);
// "CA001.DAT" .. "CA003.DAT".
QString tableFileName(Level level);

// Writes each of CA001.DAT .. CA003.DAT into `dataPath` that is not there yet; existing files are left alone.
// A file that cannot be written is skipped silently (the registration then finds no file). Answers the number
// of files written.
int writeMissingTables(const QString& dataPath);

}  // namespace regions
