#pragma once
// The demo pictures compiled into the server (the enquiry wizard's demo resource, below
// :/server/enquiry-pictures/), stored as files a demo company uploaded, for the demo seeds that show pictures.

#include "server/ServerOptions.h"

#include <QSqlDatabase>
#include <QString>

namespace server::demo {

struct UploadedFile {
    QString fileId;
    QString corp;   // the uploading company and user
    QString user;
    QString kind;   // the file group
    QString title;
};

// Stores resource file `resource` (e.g. "front.jpg") under the files folder as `file.fileId` unless it is there,
// and its row in Files unless it exists. Throws DbError when the resource is missing or cannot be stored.
void storeDemoFile(QSqlDatabase& db, const ServerOptions& options, const QString& resource, const UploadedFile& file);

}  // namespace server::demo
