/*
 * Turns a GUID file id into a two-level path below a root folder and hands back that file,
 * downloading it only when it is not on disk yet. The download and the error display are function
 * objects, so `PictureCache` knows nothing of the session. `programPictureCache` binds them to an
 * `AppContext`'s remote session and message dialog. A download reaches its path only through a
 * committed `QSaveFile`.
 */
#include "remote/PictureCache.h"

#include "platform/core/Guid.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/RemoteError.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uConst.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

Q_DECLARE_LOGGING_CATEGORY(lcRemote)

namespace pictures {

bool isCacheableFileId(const QString& fileId)
{
    return guid::isGuidText(fileId);
}

QString cachePath(const QString& root, const QString& fileId)
{
    if (!isCacheableFileId(fileId) || root.isEmpty())
        return {};
    // Native separators become '/' and a missing trailing '/' is added, so root "C:\cache" and an
    // id starting "AB" give "C:/cache/A/B/AB…".
    QString base = QDir::fromNativeSeparators(root);
    if (!base.endsWith(u'/'))
        base += u'/';
    return base + fileId.at(0) + u'/' + fileId.at(1) + u'/' + fileId;
}

PictureCache::PictureCache(QString root, Downloader download, ErrorSink showError)
    : m_root(std::move(root))
    , m_download(std::move(download))
    , m_showError(std::move(showError))
{
}

bool PictureCache::isCached(const QString& fileId) const
{
    const QString path = cachePath(m_root, fileId);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString PictureCache::cachedFile(const QString& fileId) const
{
    const QString path = cachePath(m_root, fileId);
    if (path.isEmpty()) {
        qCWarning(lcRemote) << "picture cache: refused a file id that is not a GUID";
        return {};
    }
    // Both folder levels are created before the existence check; when `mkpath` fails the result is
    // empty and no download is tried.
    if (!QDir().mkpath(QFileInfo(path).path()))
        return {};
    if (QFileInfo(path).isFile())
        return path;

    // A null downloader counts as Nothing, which returns empty without showing anything.
    const Download got = m_download ? m_download(fileId) : Download{};
    switch (got.kind) {
    case Download::Kind::Error:
        if (m_showError)
            m_showError(got.errorText);
        return {};
    case Download::Kind::Nothing:
        return {};
    case Download::Kind::Bytes:
        break;
    }
    // `QSaveFile` writes a temporary file and renames it on commit. After an open failure, a short
    // write or a failed commit, no file exists at `path`, so the next call downloads again.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(got.bytes) != got.bytes.size() || !file.commit()) {
        qCWarning(lcRemote) << "picture cache: could not store" << fileId << file.errorString();
        return {};
    }
    return path;
}

PictureCache programPictureCache(AppContext& context)
{
    auto download = [&context](const QString& fileId) -> Download {
        TdmRemoteAccess* remote = &context.remote();
        // With nobody logged in the lambda returns Nothing, so no error is shown.
        if (!remote->UserLogin())
            return {};
        rpc::Value reply;
        try {
            if (remote->DownloadFile(fileId, reply) && reply.isRecord())
                return Download::ofBytes(reply.record().value(u"FileStream").bytes());
        } catch (const remote::RemoteError& e) {
            return Download::ofError(e.message());
        }
        // A reply that is neither a record nor an error answer, or a false `DownloadFile`, ends as
        // Nothing.
        if (reply.isError())
            return Download::ofError(reply.errorText());
        return {};
    };
    auto show = [&context](const QString& text) { context.services().messageDlg(text, ui::Icon::Error); };
    // The lambdas hold `context` by reference, so the returned cache must not outlive the context.
    return PictureCache(AppCachePath(), std::move(download), std::move(show));
}

QString GetCachedImageFile(AppContext& context, const QString& fileId)
{
    // Each call builds a fresh cache around the context; no state is kept between calls.
    return programPictureCache(context).cachedFile(fileId);
}

}  // namespace pictures
