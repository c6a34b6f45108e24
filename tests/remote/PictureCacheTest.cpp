// The picture cache: layout, a download only when missing, ids that never become paths, no half-written files.

#include "remote/PictureCache.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using pictures::Download;
using pictures::PictureCache;

namespace {

const QString kId = QStringLiteral("07FA3EE5-7170-4D1C-A531-D5F5F9DC2778");

struct Recorder {
    QStringList asked;
    QStringList errors;
    Download answer = Download::ofBytes("\xFF\xD8picture bytes");

    PictureCache cache(const QString& root)
    {
        return PictureCache(
            root,
            [this](const QString& id) {
                asked << id;
                return answer;
            },
            [this](const QString& text) { errors << text; });
    }
};

QStringList entriesBelow(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

}  // namespace

TEST(PictureCache, DownloadsOnceIntoTheTwoLevelLayoutThenReadsFromDisk)
{
    QTemporaryDir dir;
    const QString root = dir.path() + u"/Cache/";
    Recorder r;
    PictureCache cache = r.cache(root);
    EXPECT_FALSE(cache.isCached(kId));

    const QString path = cache.cachedFile(kId);
    EXPECT_EQ(path, root + u"0/7/" + kId);
    EXPECT_EQ(r.asked, QStringList{kId});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xFF\xD8picture bytes"));
    EXPECT_EQ(entriesBelow(root), (QStringList{u"0"_qs, u"0/7"_qs, u"0/7/"_qs + kId}));

    // Cached: no second download, even when the server would now answer something else.
    r.answer = Download::ofBytes("changed");
    EXPECT_EQ(cache.cachedFile(kId), path);
    EXPECT_EQ(r.asked.size(), 1);
    EXPECT_TRUE(cache.isCached(kId));
}

TEST(PictureCache, IdsThatAreNotGuidsNeverTouchTheDisk)
{
    QTemporaryDir dir;
    const QString root = dir.path() + u"/Cache/";
    Recorder r;
    PictureCache cache = r.cache(root);
    const QString hostile[] = {u"../x"_qs,
                               u"..\\..\\x"_qs,
                               u"/etc/passwd"_qs,
                               u""_qs,
                               u"07FA3EE5-7170-4D1C-A531-D5F5F9DC277"_qs,     // one short
                               u"07FA3EE5-7170-4D1C-A531-D5F5F9DC2778/"_qs,    // one more
                               u"07fa3ee5-7170-4d1c-a531-d5f5f9dc2778"_qs,     // not the program's form
                               u"../../../../../../tmp/07FA3EE5-7170-4D1C"_qs,
                               u"{07FA3EE5-7170-4D1C-A531-D5F5F9DC2778}"_qs};
    for (const QString& id : hostile) {
        EXPECT_TRUE(pictures::cachePath(root, id).isEmpty()) << id.toStdString();
        EXPECT_TRUE(cache.cachedFile(id).isEmpty()) << id.toStdString();
        EXPECT_FALSE(cache.isCached(id));
    }
    EXPECT_TRUE(r.asked.isEmpty());
    EXPECT_FALSE(QDir(root).exists()) << "not even the cache folder was made";
    EXPECT_TRUE(entriesBelow(dir.path()).isEmpty());
}

TEST(PictureCache, FailedDownloadsAndWritesLeaveNoFile)
{
    QTemporaryDir dir;
    const QString root = dir.path() + u"/Cache/";
    Recorder r;
    PictureCache cache = r.cache(root);

    // An error answer is shown; a refusal without text is not.
    r.answer = Download::ofError(u"文件不存在。"_qs);
    EXPECT_TRUE(cache.cachedFile(kId).isEmpty());
    EXPECT_EQ(r.errors, QStringList{u"文件不存在。"_qs});
    r.answer = Download{};
    EXPECT_TRUE(cache.cachedFile(kId).isEmpty());
    EXPECT_EQ(r.errors.size(), 1);
    EXPECT_FALSE(cache.isCached(kId));
    EXPECT_EQ(r.asked.size(), 2) << "a missing picture is asked for again next time";

    // A write that cannot complete leaves nothing behind that would be taken as the picture later.
    r.answer = Download::ofBytes("bytes");
    // (A folder standing where the file should go makes the final rename fail, also for root.)
    const QString folder = root + u"0/7";
    const QString blocker = folder + u'/' + kId;
    ASSERT_TRUE(QDir().mkpath(blocker));
    EXPECT_TRUE(cache.cachedFile(kId).isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{kId})
        << "no temporary file left beside it";
    EXPECT_FALSE(cache.isCached(kId));
    ASSERT_TRUE(QDir(blocker).removeRecursively());
    EXPECT_EQ(cache.cachedFile(kId), root + u"0/7/" + kId);
}
