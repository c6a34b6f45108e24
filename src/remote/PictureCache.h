#pragma once
// The one picture cache of the program: every picture a form or the chat shows is downloaded once into the
// cache folder and read from disk after that. A file with id F lives at <cache>/<F[0]>/<F[1]>/<F>, its content
// exactly the bytes the server's download answered. Files are never refreshed.
//
// File ids come from server data and become folder and file names, so only a GUID text (36 characters,
// upper-case hexadecimal in groups 8-4-4-4-12) is ever turned into a path; anything else gets no cache entry.
// A cache file is written to a temporary name and renamed when complete: a crash or a full disk never leaves
// a half-written file that would be taken as the picture from then on.

#include <QByteArray>
#include <QString>

#include <functional>

struct AppContext;

namespace pictures {

// True for a file id that may become a cache path.
bool isCacheableFileId(const QString& fileId);

// The cache path of a file id below `root` (which ends in '/'); empty for an id that is not cacheable.
QString cachePath(const QString& root, const QString& fileId);

// What a download gave: the file's bytes, an error answer's text (shown to the user) or nothing at all (no
// answer, a refusal without text, or nobody logged in).
struct Download {
    enum class Kind { Bytes, Error, Nothing };
    Kind kind = Kind::Nothing;
    QByteArray bytes;
    QString errorText;

    static Download ofBytes(QByteArray b) { return {Kind::Bytes, std::move(b), {}}; }
    static Download ofError(QString text) { return {Kind::Error, {}, std::move(text)}; }
};

class PictureCache {
public:
    using Downloader = std::function<Download(const QString& fileId)>;
    using ErrorSink = std::function<void(const QString& text)>;

    PictureCache(QString root, Downloader download, ErrorSink showError);

    // The local path of the file, downloading it only when it is not cached yet; empty when it cannot be had
    // (an error answer's text is handed to the error sink first).
    QString cachedFile(const QString& fileId) const;

    // Whether the file is in the cache, without any download.
    bool isCached(const QString& fileId) const;

    const QString& root() const { return m_root; }

private:
    QString m_root;
    Downloader m_download;
    ErrorSink m_showError;
};

// The program's cache below AppCachePath(), downloading with the context's session and showing an error
// answer through its UI services.
PictureCache programPictureCache(AppContext& context);
// GetCachedImageFile: the cached path of a file id, or empty.
QString GetCachedImageFile(AppContext& context, const QString& fileId);

}  // namespace pictures
