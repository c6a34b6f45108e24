// The shared chat routines: the picture display rule, the picture cache (ids checked before they touch a path),
// and one message rendered into a document with plain text only.

#include "chat/kqChat.Base.h"
#include "chat/kqPanelGrid.kqPublic.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Used as both a picture id and a file id. Its first two characters give the cache subfolders 3/F,
// as ChatCache.PathIsMadeForFileIdsOnly expects.
const QString kPic = u"3F2504E0-4F89-41D3-9A0C-0305E82C3301"_s;

// Points the chat cache at a fresh temporary folder and clears it again on destruction, so no
// later test writes into a folder that has already been deleted.
class CacheRoot {
public:
    CacheRoot() { chat::setChatCacheRoot(dir.path()); }
    ~CacheRoot() { chat::setChatCacheRoot({}); }
    QTemporaryDir dir;
};

// Encodes a solid red PNG of the given size, so a fake download hands back real image bytes whose
// size can be checked after decoding.
QByteArray pngOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TMsgData message()
{
    TMsgData m;
    m.SenderID = u"11111111-2222-4333-8444-555555555555"_s;
    m.SenderName = u"李华"_s;
    m.CorpShortName = u"青枫示范汽修"_s;
    m.Credate = QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4));
    m.Content = u"<b>请确认</b>\r\n第二行"_s;
    return m;
}

// One string per paragraph of the document, in order. A message's header and each line of its text
// come out as separate entries.
QStringList blocks(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

// The foreground colour of the first fragment of the first block, which is the start of the header
// line.
QColor headerColor(const QTextDocument& doc)
{
    return doc.begin().begin().fragment().charFormat().foreground().color();
}

}  // namespace

// Widths up to 230 are kept. Wider pictures become 230 wide, with the height scaled and rounded
// half to even: 460x301 gives 150.5, so 150; 460x303 gives 151.5, so 152; 690x100 gives 33.3, so
// 33.
TEST(ChatPictureSize, WiderThan230IsScaledWithHalvesToEven)
{
    struct Case {
        QSize picture;
        QSize shown;
    };
    const Case cases[] = {
        {{230, 500}, {230, 500}}, {{100, 40}, {100, 40}},   {{460, 300}, {230, 150}},
        {{690, 100}, {230, 33}},  {{460, 301}, {230, 150}}, {{460, 303}, {230, 152}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        EXPECT_EQ(chat::messagePictureSize(c.picture), c.shown);
    }
}

TEST(ChatCache, PathIsMadeForFileIdsOnly)
{
    CacheRoot root;
    QString path;
    // CachePath still fills in the path and makes its folders when the file is not there yet. The
    // false only says nothing is cached.
    EXPECT_FALSE(chat::CachePath(kPic, path)) << "nothing cached yet";
    EXPECT_EQ(path, root.dir.path() + u"/3/F/"_s + kPic);
    EXPECT_TRUE(QDir(root.dir.path() + u"/3/F"_s).exists()) << "the folders are made";
    // Ids containing path steps, and the empty id, are rejected with an empty path before any
    // folder is made.
    for (const QString& bad : {u"../x"_s, u"..\\..\\etc"_s, u"3F/../../x"_s, QString()}) {
        SCOPED_TRACE(qPrintable(bad));
        EXPECT_FALSE(chat::CachePath(bad, path));
        EXPECT_TRUE(path.isEmpty());
    }
    // Only the folder made for kPic exists, so none of the rejected ids created a directory.
    EXPECT_EQ(QDir(root.dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{u"3"_s});
}

TEST(ChatCache, CachedPictureNeedsNoDownloadAndADownloadIsCached)
{
    CacheRoot root;
    int downloads = 0;
    auto download = [&](const QString&, QByteArray& bytes) {
        ++downloads;
        bytes = pngOf({40, 20});
        return true;
    };
    QImage picture;
    ASSERT_TRUE(chat::LoadPicByGuid(kPic, picture, download));
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(picture.size(), QSize(40, 20));
    QImage again;
    // The counter stays at 1, which proves the first successful download was written to the cache
    // and read back from there.
    ASSERT_TRUE(chat::LoadPicByGuid(kPic, again, download));
    EXPECT_EQ(downloads, 1) << "the second load comes from the cache";
    EXPECT_EQ(again.size(), QSize(40, 20));

    // A bad id is neither downloaded nor cached; a failed download gives false.
    EXPECT_FALSE(chat::LoadPicByGuid(u"../x"_s, picture, download));
    EXPECT_EQ(downloads, 1);
    // A download that reports failure makes the load fail too; nothing is decoded or cached.
    EXPECT_FALSE(chat::LoadPicByGuid(u"3F2504E0-4F89-41D3-9A0C-0305E82C3302"_s, picture,
                                     [](const QString&, QByteArray&) { return false; }));
}

// The header joins the short name, the sender in parentheses and the time, with no zero padding on
// month and day. The markup stays literal text, and \r\n splits the content into two blocks. The
// header is green when the short name matches the viewer's company, ignoring case, and blue
// otherwise.
TEST(ChatMessageView, HeaderAndTextArePlainAndStyledBySide)
{
    QTextDocument doc;
    ASSERT_TRUE(chat::AddMsgToView(doc, message(), u"青枫示范汽修"_s, {}));
    EXPECT_EQ(blocks(doc), (QStringList{u"青枫示范汽修(李华)： 2026-3-7 9:05:04"_s, u"<b>请确认</b>"_s, u"第二行"_s}));
    EXPECT_EQ(headerColor(doc), QColor(0, 128, 0)) << "own company: the sent style";

    QTextDocument colleague;
    chat::AddMsgToView(colleague, message(), u"青枫示范汽修"_s.toUpper(), {});
    EXPECT_EQ(headerColor(colleague), QColor(0, 128, 0)) << "short names compare without case";

    QTextDocument other;
    chat::AddMsgToView(other, message(), u"澄湖汽配"_s, {});
    EXPECT_EQ(headerColor(other), QColor(0, 0, 255));
}

// Empty content with no file or picture is refused and adds nothing. A file-only message shows
// just the header. An image that fails to load shows a text marker. A good picture becomes a
// single object-replacement character in its own block.
TEST(ChatMessageView, EmptyFileOnlyAndBrokenPictureMessages)
{
    QTextDocument doc;
    TMsgData empty = message();
    empty.Content.clear();
    EXPECT_FALSE(chat::AddMsgToView(doc, empty, {}, {}));
    EXPECT_TRUE(doc.isEmpty());

    TMsgData file = empty;
    file.FileID = kPic;
    file.FileName = u"报价单.xlsx"_s;
    ASSERT_TRUE(chat::AddMsgToView(doc, file, {}, {}));
    EXPECT_EQ(blocks(doc), QStringList{u"青枫示范汽修(李华)： 2026-3-7 9:05:04"_s});

    QTextDocument broken;
    TMsgData pic = empty;
    pic.PicID = kPic;
    ASSERT_TRUE(chat::AddMsgToView(broken, pic, {}, [](const QString&, QImage& image) {
        image = QImage();
        return true;
    }));
    EXPECT_EQ(blocks(broken).last(), u"【图片格式错误】");

    QTextDocument shown;
    ASSERT_TRUE(chat::AddMsgToView(shown, pic, {}, [](const QString&, QImage& image) {
        image = QImage(460, 300, QImage::Format_RGB32);
        image.fill(Qt::blue);
        return true;
    }));
    EXPECT_EQ(blocks(shown).size(), 2);
    EXPECT_EQ(blocks(shown).last(), QString(QChar::ObjectReplacementCharacter));
}
