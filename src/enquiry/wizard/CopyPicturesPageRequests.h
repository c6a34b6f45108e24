#pragma once
// What the wizard's picture-copy page sends, without any widget: its texts, the parameter lines of each
// "GetCopyInquiryDoc" action and of the picture check ("GetInquiryDocumentsNew" 23), and the picture items the
// lists are built from.

#include "enquiry/EnquiryBusiness.h"
#include "platform/core/ParamText.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace copypictures {

inline const QString kCopyBusiness = QStringLiteral("GetCopyInquiryDoc");
using enquirydocs::kEnquiryBusiness;

namespace texts {
inline const QString offer = QStringLiteral("是否需要复制原单的车型图片以及配件图片？");
inline const QString offerCaption = QStringLiteral("提示");
inline const QString nothingTicked = QStringLiteral("您未选中任何图片，确定不复制图片吗？");
inline const QString nothingTickedCaption = QStringLiteral("信息");
inline const QString copyFailed = QStringLiteral("复制图片失败，请联系青枫鹿：400-613-2870");
inline const QString pageCaption = QStringLiteral("勾选需要复制的图片");
inline const QString customerCompany = QStringLiteral("客户");
}  // namespace texts

// The ids each in single quotes, joined by ",": 'A','B'.
QString quotedIds(const QStringList& ids);

// 23: whether the lines (the tiles' ids in list order) have pictures of the customer.
ParamText hasPicturesParams(const QStringList& lineIds);
// 1: the links of the source's vehicle pictures.
ParamText carLinksParams(const QString& sourceId, const QString& imageGroup);
// 2 for the vehicle pictures: the source quoted, the links numbered from 1.
ParamText carPicturesParams(const QString& imageGroup, const QString& sourceId, const QStringList& links);
// 3: the links of the lines' pictures; `lineIds` as the request names them (the last tile first).
ParamText partLinksParams(const QStringList& lineIds);
// 2 for the line pictures.
ParamText partPicturesParams(const QStringList& links, const QStringList& lineIds);

// One ticked picture to copy: the document it goes to and its two files.
struct CopyItem {
    QString target;
    QString smallId;
    QString largeId;
};
// 4: the copy of the items into the file group, numbered from 0.
ParamText copyParams(const QList<CopyItem>& items, const QString& fileGroup);

// A picture of a list: its small row and what its large row says.
struct PictureItem {
    QString linkNum;
    QString name;
    QString smallFileId;   // DocEntry of the small row: the thumbnail's file
    QString docId;         // the document the picture belongs to
    QString target;        // where a copy goes (the new enquiry, or the line's ObjectID); empty: nowhere
    QString smallId;       // FileID of the small row
    QString largeId;       // FileID of the large row with the same LinkNum; empty when there is none
    // The large row, for the detail dialog.
    QString largeFile;     // DocEntry of the large row
    QDateTime created;
    QString largeName;
    QString creator;
    qint64 fileSize = 0;
    QString remark;
    QString corpId;
};

}  // namespace copypictures
