#pragma once
// What the three picture forms share: their page headings, the upload of one picture file, and the program's
// picture cache as the forms reach it.

#include <QDateTime>
#include <QImage>
#include <QString>

#include <optional>

class QLabel;
class QWidget;
struct AppContext;

namespace pictures {

// The bold heading of a page or section.
QLabel* pageHeading(QWidget* parent, const QString& text);

// Sends the file with "Upload" and answers the stored file's id; empty when the upload did not succeed (an
// error answer's text is shown first). The call layer's own refusals (blank kind, missing file, over 5 MiB)
// are raised to the caller as RemoteError.
QString uploadPictureFile(AppContext& context, QWidget* parent, const QString& kind, const QString& title,
                          const QString& path, const QString& content);

// The local file of a picture through the program's cache (downloaded when missing); empty when it cannot be
// had. A refusal of the call layer is shown over `parent`.
QString cachedPictureFile(AppContext& context, QWidget* parent, const QString& fileId);

// The 100 × 100 thumbnail of a picture file; a plain "无图片" tile for a file that cannot be read.
QImage thumbnailOf(const QString& path);

// What the detail dialog shows of a large picture.
struct PictureDetail {
    QString fileId;  // the large picture's file
    QString company;  // "客户", "供应商", …
    QString creator;
    QDateTime created;
    QString name;
    qint64 fileSize = 0;
    QString remark;
    bool ownCompany = false;  // only the owning company may change the remark
};

// Opens the detail dialog of a large picture over `parent`; the remark it ended with when it returned 1, nullopt
// otherwise (also when `parent` went away meanwhile).
std::optional<QString> showPictureDetail(AppContext& context, QWidget* parent, const PictureDetail& detail);

}  // namespace pictures
