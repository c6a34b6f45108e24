#pragma once
// What the picture forms send and how they sort what comes back, without any widget: the texts they show, the
// parameter lines of each "GetImageList" action, the origin tags and the three owner lists of the gallery.

#include "platform/core/FileGroups.h"
#include "platform/core/ParamText.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace rpc {
struct Table;
}

namespace pictures {

inline const QString kBusiness = QStringLiteral("GetImageList");

namespace texts {
inline const QString chooseFileFirst = QStringLiteral("请先选择要处理的图片文件。");
inline const QString wholePicture =
    QStringLiteral("您当前还没有选择要截取的范围，确定要选择整个图片进行下一步的操作吗？");
inline const QString askCaption = QStringLiteral("询问");
inline const QString nameFirst = QStringLiteral("请先输入图片的名称再进行提交操作。");
inline const QString nameMissing = QStringLiteral("请输入图片标注！");
inline const QString registerFailed = QStringLiteral("图片上传失败，请稍后重试或者联系青枫鹿：400-613-2870");
inline const QString leaveUnsent = QStringLiteral("您添加的图片尚未成功上传，是否确定直接退出？");
inline const QString infoCaption = QStringLiteral("信息");
inline const QString remarkFailed = QStringLiteral("修改备注失败，请稍后重试或者联系青枫鹿：400-613-2870");
inline const QString remarkOpen = QStringLiteral("您修改的图片备注尚未保存或者取消，不能直接退出！");
inline const QString editRemark = QStringLiteral("修改备注");
inline const QString confirmRemark = QStringLiteral("确定");
inline const QString unreadablePicture = QStringLiteral("无法读取所选的图片文件，请选择JPEG、PNG、BMP、GIF或JPEG 2000格式的图片。");
}  // namespace texts

// The sides of the two pictures of a pair.
inline constexpr int kLargeSide = filegroups::kLargePictureSide;
inline constexpr int kSmallSide = filegroups::kSmallPictureSide;

// ---- Gallery -----------------------------------------------------------------------------------------------

// Which of a tab's three lists a picture goes to, by the uploader's part ("CorpKind").
enum class Owner { Customer, Supplier, Platform };
Owner ownerOfCorpKind(qint64 corpKind);
// "客户", "供应商", "青枫鹿平台".
QString ownerWord(Owner owner);
// "(询)", "(采)", "(退)" for the part-line groups and the return group; empty for the others.
QString originTag(const QString& fileGroup);

struct GalleryDocuments {
    QString docId, docId2, docId3;
    QString group, group2, group3;
};

// DataAction 1: the links of the documents.
ParamText linksParams(const GalleryDocuments& d);
// DataAction 2: the pictures of the part links ("DocEntry1…n" in order, the count even when 0), with the groups.
ParamText partPicturesParams(const GalleryDocuments& d, const QStringList& linkIds);
// DataAction 7: the vehicle pictures of the enquiry links, without groups.
ParamText vehiclePicturesParams(const QStringList& linkIds);

// The link ids (FileID) of a links reply's table, in its order.
QStringList linkIds(const rpc::Table& links);
// The two tables of a pictures reply: the thumbnails (Dataset0) and the full-size pictures (Dataset1), a thumbnail
// and its picture sharing a LinkNum. Fields a table lacks read empty (0).
struct ThumbnailRow {
    QString DocEntry, FileID, DocID, FilGrpID, Name, LinkNum;
    qint64 CorpKind = 0;
};
struct PictureRow {
    QString LinkNum, DocEntry, FileID, Remark, Name, CreManName, CorpID;
    QDateTime Credate;
    qint64 FileSize = 0;
};
QList<ThumbnailRow> thumbnailRows(const rpc::Table& small);
QList<PictureRow> pictureRows(const rpc::Table& large);
// The first picture of the link; null when there is none.
const PictureRow* pictureOfLink(const QList<PictureRow>& pictures, const QString& linkNum);

// ---- Upload and detail ------------------------------------------------------------------------------------

// DataAction 4: registers an uploaded pair under the document with a new link number.
ParamText registerPairParams(const QString& largeId, const QString& smallId, const QString& linkNum,
                             const QString& docId, const QString& fileGroup);
// DataAction 3: the new remark of a picture (trimmed; line breaks travel as character 11).
ParamText remarkParams(const QString& largeId, const QString& remark);

}  // namespace pictures
