// Pictures end to end against the real server: a JPEG, a PNG and a JPEG 2000 file uploaded through the form
// with a crop and an annotation, both sizes stored, the pair listed in the gallery, the thumbnails read from
// the cache when the gallery opens again, and the own remark changed.

#include "PicturesTestSupport.h"
#include "tests/support/Jpeg2000Writer.h"
#include "enquiry/pictures/uImageDetail.h"
#include "enquiry/pictures/uImageManage.h"
#include "enquiry/pictures/uLoadImage.h"
#include "imaging/AnnotationView.h"
#include "imaging/CropView.h"
#include "imaging/ZoomImageView.h"
#include "remote/PictureCache.h"

#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;
using namespace picturestest;

namespace {

class PicturesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString(); }

    QImage stored(const QString& fileId)
    {
        QFile f(client.srv.filesDir() + u"/uploads/"_s + fileId);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fileId.toStdString();
        return imaging::loadPicture(f.readAll());
    }

    AppFolders folders;
    testsupport::LoggedInClient client;
};

}  // namespace

TEST_F(PicturesEndToEnd, JpegPngAndJpeg2000UploadedWithCropAndAnnotationThenShownFromTheCache)
{
    // 1500 × 1000, blue left half and green right half; each upload keeps x 250…1250, a crop of 1000 × 1000, so
    // the stored large picture is the crop itself and the thumbnail a tenth of it.
    const QImage source = twoColours(1500, 1000);
    struct File {
        QString name;
        bool ok;
    } files[] = {{u"a.jpg"_s, source.save(folders.dir.filePath(u"a.jpg"_s), "JPG", 95)},
                 {u"b.png"_s, source.save(folders.dir.filePath(u"b.png"_s), "PNG")},
                 {u"c.jp2"_s, testsupport::writeJpeg2000(source, folders.dir.filePath(u"c.jp2"_s))}};
    for (const File& f : files) {
        ASSERT_TRUE(f.ok) << f.name.toStdString();
        TFrmLoadImage form(client.context);
        form.LDocID = kDoc;
        form.LFilGrpID = filegroups::fgDeliveryNote;
        client.ui.openFileAnswers = {folders.dir.filePath(f.name)};
        form.btnSelect->click();
        ASSERT_EQ(form.ImageSource->picture().size(), QSize(1500, 1000)) << f.name.toStdString();
        form.ImageSource->setSelection(QRect(250, 0, 1000, 1000));
        form.btnNext->click();
        ASSERT_EQ(form.ImageEdit->picture().size(), QSize(1000, 1000));
        // A red box whose top edge runs along y = 100 from x = 100 to 500 (in the cropped picture), wide enough to
        // survive the thumbnail's sampling.
        form.ImageEdit->addAnnotation({imaging::Tool::Rectangle, QRectF(100, 100, 400, 300), {}, Qt::red, 16, {}, 16});
        form.edtName->setText(u"发货照片 "_s + f.name);
        form.memRemark->setPlainText(u"外包装完好"_s);
        form.btnUpload->click();
        ASSERT_EQ(form.pcMain->currentWidget(), form.tsSuccess) << f.name.toStdString() << client.ui.lastText().toStdString();
        EXPECT_TRUE(folders.tempFiles().isEmpty());
    }

    ASSERT_EQ(client.srv.count(u"ImagePairs"_s, u"DocID = ? AND FilGrpID = ?"_s, {kDoc, filegroups::fgDeliveryNote}), 3);
    QSqlQuery q(client.srv.db());
    // The pictures of this document (the demo data has pictures of its own).
    ASSERT_TRUE(q.exec(u"SELECT LargeID, SmallID, Name, Remark FROM ImagePairs WHERE DocID = '"_s + kDoc + u"' ORDER BY Name"_s));
    int pairs = 0;
    while (q.next()) {
        ++pairs;
        const QImage large = stored(q.value(0).toString());
        const QImage small = stored(q.value(1).toString());
        ASSERT_EQ(large.size(), QSize(1000, 1000));
        ASSERT_EQ(small.size(), QSize(100, 100));
        EXPECT_EQ(q.value(3).toString(), u"外包装完好"_s);
        // The crop's left edge (source x 250) is blue, right of source x 750 (crop x 500) green, and the box's
        // top edge lies at y = 100 between x = 100 and 500.
        EXPECT_TRUE(near(large.pixel(300, 600), QColor(0x20, 0x40, 0xC0))) << "cropped picture, left half";
        EXPECT_TRUE(near(large.pixel(900, 600), QColor(0x30, 0xA0, 0x30))) << "right half";
        EXPECT_TRUE(near(large.pixel(300, 100), Qt::red, 60)) << "the annotation is in the stored picture";
        EXPECT_TRUE(near(large.pixel(300, 300), QColor(0x20, 0x40, 0xC0))) << "inside the box is the picture";
        EXPECT_TRUE(reddish(small.pixel(30, 10))) << "and in the thumbnail";
        EXPECT_FALSE(reddish(small.pixel(30, 20))) << "below the edge the picture";
    }
    EXPECT_EQ(pairs, 3);

    // The gallery lists the three pictures as the company's own (customer list).
    auto open = [&] {
        auto gallery = std::make_unique<TFrmImageManage>(client.context);
        gallery->DocID = kDoc;
        gallery->ImageGroup = filegroups::fgDeliveryNote;
        gallery->refresh();
        return gallery;
    };
    auto first = open();
    ASSERT_EQ(first->list(0, 0)->count(), 3);
    EXPECT_TRUE(first->list(0, 0)->item(0)->text().startsWith(u"发货照片"_s));
    QStringList cached;
    QDirIterator it(AppCachePath(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        cached << it.next();
    EXPECT_EQ(cached.size(), 3);

    // The server's files go away: a second gallery still shows every thumbnail, from the cache alone.
    ASSERT_TRUE(QDir(client.srv.filesDir() + u"/uploads"_s).removeRecursively());
    auto second = open();
    ASSERT_EQ(second->list(0, 0)->count(), 3);
    EXPECT_TRUE(client.ui.messages.isEmpty()) << client.ui.lastText().toStdString();
    const QIcon icon = second->list(0, 0)->item(0)->icon();
    const QImage thumb = icon.pixmap(100, 100).toImage();
    EXPECT_TRUE(near(thumb.pixel(80, 60), QColor(0x30, 0xA0, 0x30))) << "a real thumbnail, not the placeholder";
}

TEST_F(PicturesEndToEnd, OwnRemarkChangedThroughTheDetailIsStored)
{
    const QString path = folders.dir.filePath(u"p.png"_s);
    ASSERT_TRUE(twoColours(300, 200).save(path));
    TFrmLoadImage form(client.context);
    form.LDocID = kDoc;
    form.LFilGrpID = filegroups::fgPurchaseOrder;
    ASSERT_TRUE(form.openPictureFile(path));
    client.ui.answers = {ui::Yes};
    form.btnNext->click();
    form.edtName->setText(u"订单附图"_s);
    form.btnUpload->click();
    ASSERT_EQ(form.pcMain->currentWidget(), form.tsSuccess);

    TFrmImageManage gallery(client.context);
    gallery.DocID = kDoc;
    gallery.ImageGroup = filegroups::fgPurchaseOrder;
    gallery.refresh();
    ASSERT_EQ(gallery.list(0, 0)->count(), 1);
    client.ui.dialogHandler = [](QDialog* d) {
        auto* detail = qobject_cast<TFrmImageDetail*>(d);
        EXPECT_TRUE(detail && detail->btnEdit->isVisibleTo(detail));
        if (!detail)
            return 2;
        EXPECT_EQ(detail->ImageView->picture().size(), QSize(300, 300));
        detail->btnEdit->click();
        detail->memRemark->setPlainText(u"第一行\n第二行"_s);
        detail->btnEdit->click();
        detail->btnClose->click();
        return detail->result();
    };
    emit gallery.list(0, 0)->itemDoubleClicked(gallery.list(0, 0)->item(0));
    EXPECT_EQ(client.srv.scalar(u"SELECT Remark FROM ImagePairs WHERE DocID = ?"_s, {kDoc}).toString(), u"第一行\n第二行"_s);
}
