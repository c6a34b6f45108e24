/*
 * Shared helpers of the remote layer: copying server datasets into MemTables, module and version
 * values, text checks and formatting, activating MDI children, recursive file deletion, resource
 * extraction, a blocking HTTP GET, the reversible hex encoding of remembered credentials,
 * part-quality names and an environment-switched debug log. The functions keep no state of their
 * own. The credential key comes from InstallationID(), so it must be set before EncryptText or
 * DecryptText runs, and values made under one id do not read back under another.
 */
#include "remote/uTools.h"

#include "platform/core/AccountRules.h"
#include "platform/core/Guid.h"
#include "platform/core/MemTable.h"
#include "platform/core/ParamText.h"
#include "platform/core/RpcTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/RpcTransport.h"
#include "remote/uConst.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTimer>
#include <QUuid>

#include <nettle/des.h>

#include <cstdio>

// ---- In-memory tables ------------------------------------------------------------------------------------------

void SetupMemTable(MemTable& table)
{
    table.close();
    table.setLocaleId(MemTable::ChineseLocaleId);
}

void RtcDataSetToMemTable(const rpc::Table& source, MemTable& target)
{
    // Views stay detached during the copy and get their refresh afterwards, also when the copy throws.
    struct ControlsHeld {
        MemTable& table;
        // The guard is built before the copy, so its destructor restores the views on every exit,
        // an exception from tableToMemTable included; first() runs before enableControls so the
        // views refresh at row one.
        explicit ControlsHeld(MemTable& t) : table(t) { table.disableControls(); }
        ~ControlsHeld()
        {
            table.first();
            table.enableControls();
        }
    } held(target);
    rpc::tableToMemTable(source, target);
}

// ---- Remote-call modules ---------------------------------------------------------------------------------------

ClientModule NewClientModule(int kind)
{
    ClientModule module;
    // Any other kind leaves modulePath at ClientModule's default.
    if (kind == kSystemModuleKind)
        module.modulePath = remote::kSystemModule;
    else if (kind == kBusinessModuleKind)
        module.modulePath = remote::kBusinessModule;
    return module;
}

bool ListHasNil(std::initializer_list<const rpc::Value*> items)
{
    // The first null pointer found ends the scan with true.
    for (const rpc::Value* v : items)
        if (!v)
            return true;
    return false;
}

bool ListHasNil(const QList<rpc::Value>& items)
{
    for (const rpc::Value& v : items)
        if (v.isNull())
            return true;
    return false;
}

// ---- Version ---------------------------------------------------------------------------------------------------

TFileVersion GetFileVersionParts()
{
    // The four parts come from the compile-time ORVANE_VERSION_* macros, narrowed to 16 bits.
    return TFileVersion{quint16(ORVANE_VERSION_MAJOR), quint16(ORVANE_VERSION_MINOR), quint16(ORVANE_VERSION_PATCH),
                        quint16(ORVANE_VERSION_TWEAK)};
}

QString VersionText(int kind, bool withEdition)
{
    const TFileVersion v = GetFileVersionParts();
    QString number;
    if (kind == 0)
        number = QStringLiteral("%1.%2.%3.%4").arg(v.Major).arg(v.Minor).arg(v.Release).arg(v.Build);
    else if (kind == 1)
        number = QStringLiteral("%1.%2").arg(v.Major).arg(v.Minor);
    else
        return QString();
    return withEdition ? QStringLiteral("KH") + number : number;
}

// ---- Text checks and conversions ---------------------------------------------------------------------------

bool IsMobileNumber(const QString& text)
{
    return text.length() == 11;
}

QString FlattenLineBreaks(const QString& text)
{
    return ParamText::flattenLineBreaks(text);
}

QString NewGuidString()
{
    return guid::newGuidString();
}

bool IsEmailAddress(const QString& text)
{
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at < 1) // not found, or the first character
        return false;
    const QStringView domain = QStringView(text).mid(at + 1);
    const qsizetype point = domain.indexOf(QLatin1Char('.'));
    return point >= 1 && point < domain.length() - 1;
}

int CharClassMask(const QString& text)
{
    return accounts::charClassMask(text);
}

QString WrapEvery(const QString& text, int n)
{
    QString wrapped;
    // n of zero or less leaves the text unbroken, so only the trimming below applies.
    if (n <= 0) {
        wrapped = text;
    } else {
        wrapped.reserve(text.size() + text.size() / n + 1);
        // Example: "abcdef" with n 4 becomes "abcd\ref\r", and the trim below removes the final
        // CR, giving "abcd\ref".
        for (qsizetype i = 0; i < text.size(); i += n) {
            wrapped += QStringView(text).mid(i, n);
            wrapped += QLatin1Char('\r');
        }
    }
    // Blanks and every control character go, as a trailing CR must not end the text.
    qsizetype begin = 0;
    qsizetype end = wrapped.size();
    while (begin < end && wrapped.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && wrapped.at(end - 1).unicode() <= 0x20)
        --end;
    return wrapped.mid(begin, end - begin);
}

QString FormatFileSize(qint64 size)
{
    constexpr qint64 KB = 1024;
    constexpr qint64 MB = KB * 1024;
    constexpr qint64 GB = MB * 1024;
    // Example: 1536 is at least KB, giving 1.5, "1.50" and then "1.5 KB"; 2048 gives "2.00",
    // trimmed to "2 KB"; 500 stays "500 B", as the point stops the zero trimming.
    double value = double(size);
    const char* unit = "B";
    if (size >= GB) {
        value /= double(GB);
        unit = "GB";
    } else if (size >= MB) {
        value /= double(MB);
        unit = "MB";
    } else if (size >= KB) {
        value /= double(KB);
        unit = "KB";
    }
    QString number = QString::number(value, 'f', 2);
    while (number.endsWith(QLatin1Char('0')))
        number.chop(1);
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    if (number == QLatin1String("-0"))
        number = QStringLiteral("0");
    return number + QLatin1Char(' ') + QLatin1String(unit);
}

// ---- User interface -----------------------------------------------------------------------------------------

void ShowInfoBox(ui::UiServices& services, const QString& text)
{
    services.showInfoBox(text);
}

bool ActivateMDIChild(QMdiArea* area, const QMetaObject& formClass)
{
    if (!area)
        return false;
    // Every matching instance is restored and activated in turn, not only the first one found.
    bool found = false;
    // Bottom-most first: the instance the user had in front last is raised last and stays in front.
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::StackingOrder);
    for (QMdiSubWindow* sub : windows) {
        QWidget* form = sub->widget();
        // A match is either a hosted form whose class inherits formClass or a sub-window of that
        // class itself.
        const bool matches = (form && form->metaObject()->inherits(&formClass)) || sub->metaObject()->inherits(&formClass);
        if (!matches)
            continue;
        found = true;
        if (sub->isMinimized())
            sub->showNormal();
        area->setActiveSubWindow(sub);
        sub->raise();
    }
    return found;
}

// ---- Files ---------------------------------------------------------------------------------------------------

namespace {

// The extension as the file system sees it: from the last point of the name on, point included ("" for none).
QString fileExtension(const QString& name)
{
    // Example: "a.tar.GZ" gives ".GZ", which matches ".gz" below as the comparison ignores case;
    // "README" gives "".
    const qsizetype point = name.lastIndexOf(QLatin1Char('.'));
    return point < 0 ? QString() : name.mid(point);
}

bool deleteFilesIn(const QString& folder, const QString& extension)
{
    QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    // ".*" deletes every file whatever its extension; folders are emptied of matching files but
    // never removed.
    const bool all = extension == QLatin1String(".*");
    bool result = true;
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink()) {
            // A link is never followed: a link to a folder could lead out of the tree being emptied. A link to a
            // file (or a dangling one) is a name in this folder and goes like a file; its target stays.
            if (entry.isDir())
                continue;
        } else if (entry.isDir()) {
            // A failing sub-folder stops the whole walk at once, leaving later entries in place.
            result = deleteFilesIn(entry.filePath(), extension);
            if (!result)
                break;
            continue;
        }
        // Read-only flags do not stop a delete here (the folder's rights decide), so nothing is cleared first.
        if (all || fileExtension(entry.fileName()).compare(extension, Qt::CaseInsensitive) == 0) {
            result = QFile::remove(entry.filePath());
            if (!result)
                break;
        }
    }
    return result;
}

} // namespace

bool DeleteFolderFiles(const QString& folder, const QString& extension)
{
    QString ext = extension;
    // Example: "tmp" becomes ".tmp", and "*" becomes ".*", which selects every file.
    if (!ext.startsWith(QLatin1Char('.')))
        ext.prepend(QLatin1Char('.'));
    return deleteFilesIn(folder, ext);
}

bool ExtractResourceFile(const QString& fileName, const QString& resourceName, const QString& resourceType)
{
    QString path;
    // Example: "logo.png" with type "img" reads ":/img/logo.png"; a name already starting with
    // ":/" is used as it stands.
    if (resourceName.startsWith(QLatin1String(":/")))
        path = resourceName;
    else if (resourceType.isEmpty())
        path = QStringLiteral(":/") + resourceName;
    else
        path = QStringLiteral(":/") + resourceType + QLatin1Char('/') + resourceName;
    QFile resource(path);
    if (resourceName.isEmpty() || fileName.isEmpty() || !resource.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = resource.readAll();
    // QSaveFile writes to a temporary file and replaces fileName only on commit, so a failed write
    // leaves an existing file unchanged.
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

QString ShortPathName(const QString& path)
{
    // The path comes back unchanged when it exists; otherwise the result is empty.
    return !path.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

// ---- Network -------------------------------------------------------------------------------------------------

bool HttpGetToStream(const QUrl& url, QByteArray& body, int timeoutMs)
{
    if (!url.isValid())
        return false;
    // The manager and the loop live on this stack frame, so the call blocks in a local event loop
    // that handles other events but no user input.
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    // Aborting finishes the reply, whose finished signal then quits the loop.
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    // A reply that is already finished would not emit finished again, so the loop runs only while
    // the reply is still open.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    bool ok = !timedOut && reply->error() == QNetworkReply::NoError;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without an HTTP status only the network error decides; with one, only 2xx counts as success.
    if (ok && status.isValid())
        ok = status.toInt() >= 200 && status.toInt() < 300;
    if (ok)
        body = reply->readAll();
    else
        DebugLog(QStringLiteral("GET %1 failed: %2").arg(url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery),
                                                          timedOut ? QStringLiteral("timed out") : reply->errorString()));
    // Deleted here while the manager that created it still exists.
    delete reply;
    return ok;
}

bool HttpGetToStream(const QUrl& url, QIODevice& stream, int timeoutMs)
{
    QByteArray body;
    if (!HttpGetToStream(url, body, timeoutMs))
        return false;
    // The stream receives nothing when the download fails, and a short write returns false.
    return stream.write(body) == body.size();
}

// ---- Remembered credentials -----------------------------------------------------------------------------------

namespace {

void makeCipher(des_ctx& ctx)
{
    // The key text is the upper-case hex MD5 of the installation id; des_set_key reads its first
    // DES_KEY_SIZE bytes, that is, eight characters.
    const QByteArray digest = QCryptographicHash::hash(InstallationID().toUtf8(), QCryptographicHash::Md5).toHex().toUpper();
    // des_set_key answers 0 for the few weak keys; the key is set all the same and the stored values were made
    // with it, so it is used as it is.
    des_set_key(&ctx, reinterpret_cast<const uint8_t*>(digest.constData()));
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

QString EncryptText(const QString& text)
{
    // Empty text, and text ending in NUL, give an empty result, since DecryptText strips trailing
    // NULs as padding.
    if (text.isEmpty() || text.endsWith(QChar(u'\0')))
        return QString();
    QByteArray plain = text.toUtf8();
    // Example: 5 UTF-8 bytes pad to 8 and 9 bytes to 16; each 8-byte block is enciphered on its
    // own and shown as 16 hex characters.
    const qsizetype padded = (plain.size() + DES_BLOCK_SIZE - 1) / DES_BLOCK_SIZE * DES_BLOCK_SIZE;
    plain.append(padded - plain.size(), '\0');
    QByteArray cipher(plain.size(), Qt::Uninitialized);
    des_ctx ctx;
    makeCipher(ctx);
    des_encrypt(&ctx, size_t(plain.size()), reinterpret_cast<uint8_t*>(cipher.data()),
                reinterpret_cast<const uint8_t*>(plain.constData()));
    return QString::fromLatin1(cipher.toHex());
}

QString DecryptText(const QString& hexText)
{
    // The text must consist of whole 16-character hex blocks.
    if (hexText.isEmpty() || hexText.size() % (2 * DES_BLOCK_SIZE) != 0)
        return QString();
    const QByteArray hex = hexText.toLatin1();
    // Any character that is not a hex digit makes the whole value unreadable, giving empty text.
    for (qsizetype i = 0; i < hex.size(); ++i)
        if (hexText.at(i).unicode() > 0x7F || !isHexDigit(hex.at(i)))
            return QString();
    const QByteArray cipher = QByteArray::fromHex(hex);
    QByteArray plain(cipher.size(), Qt::Uninitialized);
    des_ctx ctx;
    makeCipher(ctx);
    des_decrypt(&ctx, size_t(cipher.size()), reinterpret_cast<uint8_t*>(plain.data()),
                reinterpret_cast<const uint8_t*>(cipher.constData()));
    // Removes the padding NULs; this is why EncryptText refuses plain text that itself ends in
    // NUL.
    while (plain.endsWith('\0'))
        plain.chop(1);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString result = utf8(plain);
    // Bytes that are not valid UTF-8, as text deciphered under another key may be, give an empty
    // result instead of garbled text.
    if (utf8.hasError())
        return QString();
    return result;
}

// ---- Part qualities ----------------------------------------------------------------------------------------------

QString PartQualityText(const QString& text)
{
    struct Row {
        const QString& from;
        QString to;
    };
    // The first matching row decides.
    const Row rows[] = {
        {pqNew, QStringLiteral("新件")},
        {pqUsed, QStringLiteral("旧件")},
        {pqGenuine, QStringLiteral("原厂品质")},
        {pqUsedGrade, QStringLiteral("旧件品质")},
        {pqOESupplier, QStringLiteral("配套品牌")},
        {pqImported, QStringLiteral("进口品牌")},
        {pqTaiwan, QStringLiteral("台湾品牌")},
        {pqDomestic, QStringLiteral("国产品牌")},
    };
    // Codes are turned into their Chinese names; the first matching row decides.
    for (const Row& r : rows)
        if (text == r.from)
            return r.to;
    // Names go back to codes: 新件 maps to pqGenuine and 旧件 to pqUsedGrade, the same codes as their
    // quality names; text matching neither table comes back unchanged.
    static const QString names[][2] = {
        {QStringLiteral("新件"), pqGenuine},          {QStringLiteral("旧件"), pqUsedGrade},
        {QStringLiteral("原厂品质"), pqGenuine},      {QStringLiteral("旧件品质"), pqUsedGrade},
        {QStringLiteral("配套品牌"), pqOESupplier},   {QStringLiteral("进口品牌"), pqImported},
        {QStringLiteral("台湾品牌"), pqTaiwan},       {QStringLiteral("国产品牌"), pqDomestic},
    };
    for (const auto& n : names)
        if (text == n[0])
            return n[1];
    return text;
}

// ---- Debug log -------------------------------------------------------------------------------------------------

bool DebugLogEnabled()
{
    // Only the exact value "1" turns the log on.
    return qEnvironmentVariable("ORVANE_DEBUG") == QLatin1String("1");
}

void DebugLog(const QString& text)
{
    // A line containing "pass" in any letter case is dropped whole.
    if (!DebugLogEnabled() || text.contains(QLatin1String("pass"), Qt::CaseInsensitive))
        return;
    const QByteArray line = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8() + ' '
                            + text.toUtf8() + '\n';
    // Each line is flushed as soon as it is written, so it appears even if the program ends
    // abruptly.
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}
