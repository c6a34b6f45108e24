// The region tables: ids derived from the official codes, plausible contents, and Data/CA00x.DAT written only
// when missing.

#include "frame/Regions.h"
#include "platform/core/MemTable.h"
#include "platform/core/MemTableStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace regions;

// The remaining checks hold for every region, whatever the row count.
TEST(Regions, IdsAreTheNameBasedUuidsOfTheCodes)
{
    // Fixed values: the platform server derives the same ids from the same codes.
    EXPECT_EQ(idForCode(QStringLiteral("11")), QStringLiteral("9705E82E-B75E-5417-AA37-CBDF30DC20D4"));
    EXPECT_EQ(idForCode(QStringLiteral("11")), idForCode(QStringLiteral("11")));
    // "11" and "110000" name the same province in different padding, yet get different ids, so the
    // id hashes the code string exactly as given.
    EXPECT_NE(idForCode(QStringLiteral("11")), idForCode(QStringLiteral("110000")));

    // Uppercase hex with version digit 5 and variant 8 to B, which is the RFC 4122 layout for
    // name-based UUIDs.
    const QRegularExpression guid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-5[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));
    const auto& rows = all();
    ASSERT_FALSE(rows.isEmpty());
    QSet<QString> ids;
    for (const Region& r : rows) {
        ASSERT_EQ(r.id, idForCode(r.code)) << r.code.toStdString();
        ASSERT_TRUE(guid.match(r.id).hasMatch()) << r.id.toStdString();
        // Provinces have an empty parentCode and must then carry an empty parentId, not the id of
        // an empty code.
        ASSERT_EQ(r.parentId, r.parentCode.isEmpty() ? QString() : idForCode(r.parentCode));
        ids.insert(r.id);
    }
    // Any duplicate id would shrink the set below the row count.
    EXPECT_EQ(ids.size(), rows.size()) << "ids are unique";
}

TEST(Regions, ContentsArePlausible)
{
    // Indexes every region by level count and by code for the spot checks and the parent walk
    // below.
    QHash<int, int> perLevel;
    QHash<QString, const Region*> byCode;
    for (const Region& r : all()) {
        ++perLevel[r.level];
        byCode.insert(r.code, &r);
    }
    EXPECT_EQ(perLevel[Province], 34);  // 31 provinces, Hong Kong, Macao, Taiwan
    EXPECT_GT(perLevel[City], 330);
    EXPECT_LT(perLevel[City], 500);
    EXPECT_GT(perLevel[District], 2900);
    EXPECT_LT(perLevel[District], 4000);

    struct Known {
        const char* code;
        const char16_t* name;
        const char* parent;
    };
    // Spot checks include a special administrative region. Their parent codes show the two-, four-
    // and six-digit nesting.
    const Known known[] = {
        {"11", u"北京市", ""},          {"44", u"广东省", ""},
        {"81", u"香港特别行政区", ""}, {"4401", u"广州市", "44"},
        {"110105", u"朝阳区", "1101"},  {"440106", u"天河区", "4401"},
    };
    for (const Known& k : known) {
        const Region* r = byCode.value(QString::fromLatin1(k.code));
        ASSERT_NE(r, nullptr) << k.code;
        EXPECT_EQ(r->name, QString::fromUtf16(k.name));
        EXPECT_EQ(r->parentCode, QString::fromLatin1(k.parent));
    }
    // Every non-province must have a parent that exists exactly one level up, so a district cannot
    // hang directly under a province.
    for (const Region& r : all()) {
        if (r.level == Province)
            continue;
        const Region* parent = byCode.value(r.parentCode);
        ASSERT_NE(parent, nullptr) << r.code.toStdString();
        EXPECT_EQ(parent->level, r.level - 1) << r.code.toStdString();
    }
}

TEST(Regions, ParseRefusesMalformedText)
{
    struct Case {
        const char* name;
        QByteArray text;
    };
    // Six tab-separated columns in this order. Every case below breaks exactly one rule, and parse
    // must return an empty list with an error message.
    const QByteArray header = "level\tcode\tparent\tid\tparentid\tname\n";
    const QString id = idForCode(QStringLiteral("11"));
    const Case cases[] = {
        {"no header", "1\t11\t\t" + id.toLatin1() + "\t\tX\n"},
        {"too few columns", header + "1\t11\t" + id.toLatin1() + "\n"},
        {"level out of range", header + "4\t11\t\t" + id.toLatin1() + "\t\tX\n"},
        {"province with parent", header + "1\t11\t10\t" + id.toLatin1() + "\t" + id.toLatin1() + "\tX\n"},
        {"code not digits", header + "1\t1a\t\t" + id.toLatin1() + "\t\tX\n"},
        {"empty name", header + "1\t11\t\t" + id.toLatin1() + "\t\t\n"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_TRUE(parse(c.text, &error).isEmpty()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    // A single valid line with a CRLF ending is accepted, so the trailing carriage return is
    // stripped before the name is checked.
    EXPECT_EQ(parse(header + "1\t11\t\t" + id.toLatin1() + "\t\t北京市\r\n").size(), 1);
}

TEST(Regions, TablesCarryTheColumnsOfTheirFiles)
{
    MemTable provinces, cities, districts;
    fillTable(provinces, Province);
    fillTable(cities, City);
    fillTable(districts, District);
    // Turns a table's field list into "name:size" strings so the whole layout compares in one
    // expectation.
    auto names = [](const MemTable& t) {
        QStringList n;
        for (const FieldDef& f : t.fieldDefs())
            n << f.name + u':' + QString::number(f.size);
        return n;
    };
    // Provinces lack the parentid column. Cities and districts share the three-column layout.
    EXPECT_EQ(names(provinces), (QStringList{QStringLiteral("DocEntry:36"), QStringLiteral("Name:100")}));
    EXPECT_EQ(names(cities), (QStringList{QStringLiteral("DocEntry:36"), QStringLiteral("parentid:36"),
                                          QStringLiteral("Name:100")}));
    EXPECT_EQ(names(districts), names(cities));
    EXPECT_EQ(provinces.recordCount(), 34);
    // locate moves the table's cursor, and value() then reads from that current row.
    ASSERT_TRUE(cities.locate(u"Name", QStringLiteral("广州市")));
    EXPECT_EQ(cities.value(u"parentid").toString(), idForCode(QStringLiteral("44")));
    EXPECT_EQ(cities.value(u"DocEntry").toString(), idForCode(QStringLiteral("4401")));
}

TEST(Regions, MissingFilesAreWrittenAndExistingOnesLeftAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The return value is the number of files written, and an empty folder gets all three.
    EXPECT_EQ(writeMissingTables(dir.path()), 3);
    for (Level level : {Province, City, District}) {
        MemTable table;
        QString error;
        // Reads each file back through the stream loader and compares its layout and row count
        // with a freshly filled table.
        ASSERT_TRUE(memtablestream::loadFromFile(table, dir.filePath(tableFileName(level)), &error))
            << error.toStdString();
        MemTable expected;
        fillTable(expected, level);
        EXPECT_EQ(table.fieldDefs(), expected.fieldDefs());
        EXPECT_EQ(table.recordCount(), expected.recordCount());
    }

    // A user's own CA001 stays as it is; a missing CA002 comes back.
    const QString ca001 = dir.filePath(QStringLiteral("CA001.DAT"));
    const QString ca002 = dir.filePath(QStringLiteral("CA002.DAT"));
    {
        QFile f(ca001);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Non-table bytes written under a table file name. writeMissingTables only checks whether
        // a file exists, so this content must survive untouched.
        f.write("kept");
    }
    ASSERT_TRUE(QFile::remove(ca002));
    EXPECT_EQ(writeMissingTables(dir.path()), 1);
    QFile kept(ca001);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    EXPECT_TRUE(QFileInfo::exists(ca002));
    // A third call with every file present writes nothing.
    EXPECT_EQ(writeMissingTables(dir.path()), 0);
}

TEST(Regions, AnUnwritableFolderIsSilent)
{
    // A folder that cannot be written yields 0, with no exception or error to report.
    EXPECT_EQ(writeMissingTables(QStringLiteral("/nonexistent-folder/Data")), 0);
}
