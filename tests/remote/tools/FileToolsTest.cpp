// File and folder routines of uTools.
#include "remote/uTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Missing parent folders are created first, so callers can name deep paths directly. A failed
// ASSERT here returns only from this helper, not from the calling test.
void writeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A tree to empty, and beside it a folder it links out to, which must survive every run.
class DeleteFolderFilesTest : public ::testing::Test {
protected:
    // The tree covers an upper-case extension, a file with no extension, a hidden file, two
    // nesting levels and an empty folder. Two symbolic links point out of the tree, so any
    // deletion that follows a link would show up in the outside folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        tree = m_root.filePath(QStringLiteral("Temp"));
        outside = m_root.filePath(QStringLiteral("Outside"));
        writeFile(tree + u"/a.jpg");
        writeFile(tree + u"/b.JPG");
        writeFile(tree + u"/c.txt");
        writeFile(tree + u"/noext");
        writeFile(tree + u"/.hidden.jpg");
        writeFile(tree + u"/sub/d.jpg");
        writeFile(tree + u"/sub/deeper/e.jpg");
        writeFile(tree + u"/sub/deeper/f.png");
        QDir().mkpath(tree + u"/emptysub");
        writeFile(outside + u"/keep.jpg");
        writeFile(outside + u"/inner/keep2.jpg");
        writeFile(outside + u"/target.jpg");
        // A link to a folder outside, and a link to a file outside.
        ASSERT_TRUE(QFile::link(outside, tree + u"/linkdir"));
        ASSERT_TRUE(QFile::link(outside + u"/target.jpg", tree + u"/sub/link.jpg"));
    }

    // QFileInfo::exists follows links and answers false for a link whose target is gone. The
    // isSymLink check also counts the link itself, so a removed link really reads as absent.
    bool exists(const QString& path) const { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

    // All three files outside are checked, including the target of the file link, so deleting
    // through a link fails here.
    void expectOutsideUntouched() const
    {
        EXPECT_TRUE(QFileInfo::exists(outside + u"/keep.jpg"));
        EXPECT_TRUE(QFileInfo::exists(outside + u"/inner/keep2.jpg"));
        EXPECT_TRUE(QFileInfo::exists(outside + u"/target.jpg"));
    }

    QString tree;
    QString outside;

private:
    // When the fixture ends, the temporary root is removed with both the tree and the outside
    // folder inside it.
    QTemporaryDir m_root;
};

} // namespace

TEST_F(DeleteFolderFilesTest, StarEmptiesTheTreeKeepsFoldersAndStaysInside)
{
    // "*" must remove files of every kind here: no extension, hidden, and the file link, in every
    // subfolder.
    EXPECT_TRUE(DeleteFolderFiles(tree, QStringLiteral("*")));

    // For "/sub/link.jpg" only the link goes; its target stays, as expectOutsideUntouched
    // confirms.
    for (const char* gone : {"/a.jpg", "/b.JPG", "/c.txt", "/noext", "/.hidden.jpg", "/sub/d.jpg", "/sub/deeper/e.jpg",
                             "/sub/deeper/f.png", "/sub/link.jpg"})
        EXPECT_FALSE(exists(tree + QLatin1String(gone))) << gone;
    // The empty suffix checks the tree root itself. Folders, even empty ones, are left in place.
    for (const char* kept : {"", "/sub", "/sub/deeper", "/emptysub"})
        EXPECT_TRUE(QFileInfo(tree + QLatin1String(kept)).isDir()) << kept;
    // The link to a folder is neither followed nor removed.
    EXPECT_TRUE(QFileInfo(tree + u"/linkdir").isSymLink());
    expectOutsideUntouched();
}

TEST_F(DeleteFolderFilesTest, ByExtensionIgnoringCase)
{
    // The extension is given without a dot, and the folder ends with a separator; both forms must
    // be accepted.
    EXPECT_TRUE(DeleteFolderFiles(tree + u'/', QStringLiteral("png"))) << "trailing separator";
    EXPECT_FALSE(exists(tree + u"/sub/deeper/f.png"));
    EXPECT_TRUE(exists(tree + u"/a.jpg"));

    // With a leading dot the match still ignores case ("b.JPG") and still reaches the hidden
    // ".hidden.jpg".
    EXPECT_TRUE(DeleteFolderFiles(tree, QStringLiteral(".jpg")));
    for (const char* gone : {"/a.jpg", "/b.JPG", "/.hidden.jpg", "/sub/d.jpg", "/sub/deeper/e.jpg", "/sub/link.jpg"})
        EXPECT_FALSE(exists(tree + QLatin1String(gone))) << gone;
    for (const char* kept : {"/c.txt", "/noext"})
        EXPECT_TRUE(exists(tree + QLatin1String(kept))) << kept;
    expectOutsideUntouched();
}

TEST_F(DeleteFolderFilesTest, NothingToDeleteIsSuccess)
{
    // No match, an empty folder and a missing folder each count as success, and nothing else is
    // touched.
    EXPECT_TRUE(DeleteFolderFiles(tree, QStringLiteral("bmp")));
    EXPECT_TRUE(DeleteFolderFiles(tree + u"/emptysub", QStringLiteral("*")));
    EXPECT_TRUE(DeleteFolderFiles(tree + u"/missing", QStringLiteral("*")));
    EXPECT_TRUE(exists(tree + u"/a.jpg"));
}

TEST_F(DeleteFolderFilesTest, AFileThatCannotGoEndsWithFalse)
{
    // The super-user would remove the file anyway, so the failure path cannot be reached.
    if (geteuid() == 0)
        GTEST_SKIP() << "the super-user may delete from a read-only folder";
    // Without write permission on "deeper" its files cannot be unlinked. The whole run must then
    // answer false while e.jpg stays.
    ASSERT_TRUE(QFile::setPermissions(tree + u"/sub/deeper", QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(DeleteFolderFiles(tree + u"/sub", QStringLiteral("*")));
    EXPECT_TRUE(exists(tree + u"/sub/deeper/e.jpg"));
    // Write permission comes back so the temporary folder can be removed at teardown.
    QFile::setPermissions(tree + u"/sub/deeper", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(ExtractResourceFile, CopiesTheResourceBytes)
{
    QTemporaryDir dir;
    // ORVANE_SOURCE_DIR is joined to the literal as a string. The copy on disk gives the bytes the
    // extracted resource must equal.
    QFile reference(QStringLiteral(ORVANE_SOURCE_DIR "/tests/remote/tools/data/sample.dat"));
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
    const QByteArray expected = reference.readAll();

    const QString target = dir.filePath(QStringLiteral("CA001.DAT"));
    // The older content is longer than the resource, so a write that only overwrote the start
    // would leave a tail and fail the comparison.
    writeFile(target, "an older, longer file that must be replaced entirely");
    struct Case {
        const char* name;
        QString resource;
        QString type;
    };
    // The same resource is named two ways: a name plus a type, or a full ":/" path with an empty
    // type.
    const Case cases[] = {
        {"name_and_type", QStringLiteral("SAMPLE001"), QStringLiteral("testdata")},
        {"full_path", QStringLiteral(":/testdata/SAMPLE001"), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(ExtractResourceFile(target, c.resource, c.type)) << c.name;
        QFile out(target);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        EXPECT_EQ(out.readAll(), expected) << c.name;
    }
}

TEST(ExtractResourceFile, FailuresAnswerFalse)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("CA002.DAT"));
    // A missing resource must leave no file behind at the target.
    EXPECT_FALSE(ExtractResourceFile(target, QStringLiteral("MISSING"), QStringLiteral("testdata")));
    EXPECT_FALSE(QFileInfo::exists(target));
    // A missing parent folder is not created, so the call fails.
    EXPECT_FALSE(ExtractResourceFile(dir.filePath(QStringLiteral("no/such/folder/x.dat")), QStringLiteral("SAMPLE001"),
                                     QStringLiteral("testdata")));
    // An empty target path fails as well.
    EXPECT_FALSE(ExtractResourceFile(QString(), QStringLiteral("SAMPLE001"), QStringLiteral("testdata")));
}

TEST(ShortPathName, ThePathItselfWhenItExists)
{
    QTemporaryDir dir;
    // The name mixes Chinese characters and a space. An existing path comes back unchanged.
    const QString file = dir.filePath(QStringLiteral("青枫鹿 update.sh"));
    writeFile(file);
    EXPECT_EQ(ShortPathName(file), file);
    EXPECT_EQ(ShortPathName(dir.path()), dir.path());
    // A missing path and an empty path both give an empty string.
    EXPECT_EQ(ShortPathName(dir.filePath(QStringLiteral("missing"))), QString());
    EXPECT_EQ(ShortPathName(QString()), QString());
}
