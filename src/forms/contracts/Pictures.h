#pragma once
// Pictures of documents and lines (enquiry subsystem), opened by the order, delivery and after-sales forms.

#include <QString>

namespace contracts {

// The picture gallery of one document or line; loads its pictures when shown.
struct PictureGallery {
    struct Input {
        QString caption{};     // e.g. "采购单图片管理"
        QString DocID{};       // the document or line whose pictures are managed
        QString ImageGroup{};  // its file group
        QString DocID2{};      // optional second id and group shown beside (the enquiry line behind a part)
        QString ImgGrp2{};
    };
    struct Result {
        bool HasAppend = false;  // the user uploaded at least one picture
    };
};

// The picture-upload dialog "图片上传".
struct PictureUpload {
    struct Input {
        QString caption{};
        QString LDocID{};     // the document the pictures belong to
        QString LFilGrpID{};  // the file group
    };
    struct Result {
        int uploaded = 0;   // pictures stored on the server
    };
};

// One large picture with its data; the own company's pictures get "修改备注".
struct PictureDetail {
    struct Input {
        QString caption{};
        QString path{};      // the picture file, as the picture cache gave it
        QString FileID{};    // the large picture's file id (the remark is changed through it)
        QString company{};   // the owner word: "客户", "供应商" or "青枫鹿平台"
        QString creator{};
        QString date{};
        QString name{};
        QString size{};      // already formatted ("1.5 MB")
        QString remark{};
        bool editable = false;
    };
    // Only when a new remark was saved.
    struct Result {
        bool changed = true;
        QString remark{};
    };
};

}  // namespace contracts
