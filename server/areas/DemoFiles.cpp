/*
 * Copies a picture compiled into the server into the uploads folder under the given file id, then
 * adds its Files row. A file already on disk is not written again, and an existing row is left as
 * it is, so a seed may call this on every run. A missing resource or a failed write throws DbError
 * before any row is added.
 */
#include "server/areas/DemoFiles.h"

#include "server/Store.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

// The demo pictures are compiled into the server; a static library needs its resources pulled in by name.
static void initDemoPictures()
{
    // Registers the named resource so the ":/server/enquiry-pictures/" paths resolve.
    Q_INIT_RESOURCE(EnquiryWizardDemo);
}

namespace server::demo {

using namespace Qt::StringLiterals;

void storeDemoFile(QSqlDatabase& db, const ServerOptions& options, const QString& resource, const UploadedFile& file)
{
    initDemoPictures();
    QFile in(u":/server/enquiry-pictures/"_s + resource);
    if (!in.open(QIODevice::ReadOnly))
        throw DbError("a demo picture is missing from the program");
    const QByteArray bytes = in.readAll();
    const QString dir = options.filesDir + u"/uploads/"_s;
    QDir().mkpath(dir);
    if (!QFile::exists(dir + file.fileId)) {
        QSaveFile out(dir + file.fileId);
        // The file is written in full and only then committed, so a failed write leaves no partial
        // file under the id.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            throw DbError("cannot store a demo picture");
    }
    exec(db,
         u"INSERT INTO Files (FileID, CorpGUID, UserGUID, KindID, Title, FileName, PostContent, FileSize, Credate) "
         u"VALUES (?, ?, ?, ?, ?, ?, '', ?, ?) ON CONFLICT DO NOTHING"_s,
         {file.fileId, file.corp, file.user, file.kind, file.title, resource, qlonglong(bytes.size()), nowText()});
}

}  // namespace server::demo
