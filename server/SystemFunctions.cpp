// The functions of "/$System": login, version check, text submission, upload and download, VIN decoding, SMS.

#include "platform/core/FileGroups.h"
#include "platform/core/Guid.h"
#include "server/FileAccess.h"
#include "server/JpegCheck.h"
#include "server/PlatformServer.h"

#include "platform/core/RightIds.h"
#include "server/Passwords.h"
#include "server/ReplyTables.h"
#include "server/areas/RegistrationArea.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlQuery>

#include <optional>

#include <sys/stat.h>

namespace server {

namespace {

using namespace Qt::StringLiterals;

const QString kSystem = u"/$System"_s;

rpc::Record fieldsReply(std::initializer_list<rpc::Record::Entry> entries)
{
    rpc::Record r;
    r.set(u"Result"_s, true);
    for (const auto& e : entries)
        r.set(e.first, e.second);
    return r;
}

bool clientIdentified(const rpc::Record& args, const ServerOptions& o)
{
    return args.text(u"appkey") == o.appKey && args.text(u"code") == o.editionCode;
}

const QString kWrongClient = u"客户端版本不正确，请下载安装最新版本后再登录。"_s;
const QString kBadLogin = u"企业账号、用户名或密码不正确，请重新输入。"_s;

// ---- Login ------------------------------------------------------------------------------------------------------

rpc::Value login(FunctionContext& c)
{
    const ServerOptions& o = c.server.options();
    if (!clientIdentified(c.args, o))
        return failReply(kWrongClient);
    const QString corp = c.args.text(u"corp").trimmed();
    const QString user = c.args.text(u"user").trimmed();
    const QString pass = c.args.text(u"pass");
    if (corp.isEmpty() || user.isEmpty() || pass.trimmed().isEmpty())
        return failReply(u"请完整输入企业账户、个人账户及个人密码后再进行登录。"_s);

    const QString account = LoginThrottle::accountKey(corp, user);
    if (c.server.loginThrottle().isLocked(account))
        return failReply(u"登录失败次数过多，请稍后再试。"_s);

    QSqlQuery q = exec(c.db,
                       u"SELECT u.UserGUID, u.UserAccount, u.PasswordHash, u.UserName, u.UserShowName, u.DefImeName, "
                       u"u.Enabled, c.CorpGUID, c.CorpAccount, c.CorpName, c.CorpShortName, c.Enabled "
                       u"FROM Users u JOIN Corps c ON c.CorpGUID = u.CorpGUID "
                       u"WHERE c.CorpAccount = ? AND LOWER(u.UserAccount) = LOWER(?)"_s,
                       {corp, user});
    if (!q.next()) {
        // Spend the same time as a real check, so the answer's delay does not tell which accounts exist.
        static const QString dummy = hashPassword(u"-"_s, o.passwordIterations);
        verifyPassword(pass, dummy);
        c.server.loginThrottle().failed(account);
        return failReply(kBadLogin);
    }
    Session s;
    s.userGuid = q.value(0).toString();
    s.userAccount = q.value(1).toString();
    s.userName = q.value(3).toString();
    s.corpGuid = q.value(7).toString();
    s.corpAccount = q.value(8).toString();
    s.isAdmin = rights::isAdministratorAccount(s.userAccount);
    const QString hash = q.value(2).toString();
    const QString showName = q.value(4).toString();
    const QString ime = q.value(5).toString();
    const QString corpName = q.value(9).toString();
    const QString corpShort = q.value(10).toString();
    // A disabled user or company is answered as a wrong password is, and counts as a failure alike: neither the
    // text nor the lockout may tell a guesser that the password was right.
    const bool enabled = q.value(6).toLongLong() != 0 && q.value(11).toLongLong() != 0;
    // Done with the statement before anything is written: left open, it would keep this connection reading the
    // database as it was, and on SQLite a write after another process's write would then be refused at once.
    q.finish();
    if (!verifyPassword(pass, hash) || !enabled) {
        c.server.loginThrottle().failed(account);
        return failReply(kBadLogin);
    }
    c.server.loginThrottle().succeeded(account);

    QSqlQuery r = exec(c.db, u"SELECT RightID FROM UserRights WHERE UserGUID = ? AND Enabled = 1"_s, {s.userGuid});
    while (r.next())
        s.rights.insert(r.value(0).toString());
    r.finish();

    // A binding login (the chat's own connections) checks the credentials and displaces nobody: it shares the
    // user's live session when there is one.
    const bool binding = c.args.text(u"binding") == u"1";
    const std::optional<Session> opened =
        c.server.sessions().open(s, binding ? SessionManager::Opening::Share : SessionManager::Opening::Displace);
    if (!opened)
        return failReply(kBadLogin);

    return fieldsReply({{u"SessionKey"_s, opened->key},
                        {u"UserGUID"_s, s.userGuid},
                        {u"UserName"_s, s.userName},
                        {u"UserShowName"_s, showName},
                        {u"CorpGUID"_s, s.corpGuid},
                        {u"CorpName"_s, corpName},
                        {u"CorpShortName"_s, corpShort},
                        {u"DefImeName"_s, ime}});
}

// ---- Logout -----------------------------------------------------------------------------------------------------

// The user leaves the program: the session ends now rather than when it would run out, so its key opens nothing
// afterwards and the user counts as gone at once.
rpc::Value logout(FunctionContext& c)
{
    c.server.sessions().expire(c.session->key);
    return fieldsReply({});
}

// ---- CheckUpdate ------------------------------------------------------------------------------------------------

// The identity of a file's content as the file system tells it: missing, or its size, inode and change times to the
// nanosecond.
struct FileStamp {
    bool exists = false;
    qint64 size = 0, inode = 0, mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp stampOf(const QString& path)
{
    struct stat st {};
    FileStamp f;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return f;
    f = FileStamp{true, qint64(st.st_size), qint64(st.st_ino), qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec),
                  qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec)};
    return f;
}

// What CheckUpdate answers from the edition's update folder. Every client polls it, so the two files are read again
// only when one of them changed, not on every call.
struct UpdateOffer {
    FileStamp manifestStamp, infoStamp;
    double version = 0;
    QDateTime date;
    QString info;
};

UpdateOffer readUpdateOffer(const QString& manifest, const QString& infoPath)
{
    UpdateOffer o;
    o.manifestStamp = stampOf(manifest);
    o.infoStamp = stampOf(infoPath);
    QFile infoFile(infoPath);
    if (infoFile.open(QIODevice::ReadOnly))
        o.info = QString::fromUtf8(infoFile.read(256 * 1024));
    o.date = QDateTime(QDate(2026, 12, 12), QTime(0, 0), Qt::LocalTime);
    if (QFileInfo::exists(manifest)) {
        QSettings ini(manifest, QSettings::IniFormat);
        o.version = ini.value(u"Base/Version"_s, 0).toDouble();
        const QDateTime date = QFileInfo(manifest).lastModified();
        o.date = QDateTime(date.date(), QTime(date.time().hour(), date.time().minute(), date.time().second()),
                           Qt::LocalTime);
    }
    return o;
}

rpc::Value checkUpdate(FunctionContext& c)
{
    const ServerOptions& o = c.server.options();
    const QString code = c.args.text(u"Code");
    if (code != o.editionCode)
        return failReply(kWrongClient);
    // The offered version is the one of the edition's update manifest, which the client fetches itself. Info is
    // the operator's second manifest for this edition (update/<edition>/Info.inf), empty when there is none.
    const QString editionDir = c.server.filesDir() + u"/update/"_s + o.editionCode;
    const QString manifest = editionDir + u"/Update.inf"_s;
    const QString infoPath = editionDir + u"/Info.inf"_s;
    static QMutex mutex;
    static QHash<QString, UpdateOffer> known; // by folder: tests run several servers in one process
    const FileStamp manifestNow = stampOf(manifest), infoNow = stampOf(infoPath);
    std::optional<UpdateOffer> offer;
    {
        QMutexLocker lock(&mutex);
        auto it = known.constFind(editionDir);
        if (it != known.cend() && it->manifestStamp == manifestNow && it->infoStamp == infoNow)
            offer = *it;
    }
    if (!offer) {
        offer = readUpdateOffer(manifest, infoPath);
        QMutexLocker lock(&mutex);
        known.insert(editionDir, *offer);
    }
    return fieldsReply({{u"Version"_s, offer->version}, {u"Credate"_s, offer->date}, {u"Info"_s, offer->info}});
}

// ---- SubmitText -------------------------------------------------------------------------------------------------

rpc::Value submitText(FunctionContext& c)
{
    if (!clientIdentified(c.args, c.server.options()))
        return failReply(kWrongClient);
    // The one text a client submits before login is its company registration.
    return submitRegistration(c);
}

// ---- Upload / Download ------------------------------------------------------------------------------------------

// Only the name part, without path separators or control characters; never empty.
QString sanitizedBaseName(const QString& fileName)
{
    QString base = fileName.section(u'/', -1).section(u'\\', -1);
    QString out;
    for (const QChar ch : base)
        if (ch.unicode() >= 32 && ch != u':' && ch != u'*' && ch != u'?' && ch != u'"' && ch != u'<' && ch != u'>'
            && ch != u'|')
            out += ch;
    out = out.trimmed();
    while (out.startsWith(u'.'))
        out.remove(0, 1);
    if (out.isEmpty())
        out = u"file"_s;
    return out.left(200);
}

// A kind that is an id is compared as one: blanks around it and the case of its letters make no other kind.
QString uploadKind(const QString& sent)
{
    const QString trimmed = sent.trimmed();
    return guid::isGuidText(trimmed, true) ? trimmed.toUpper() : sent;
}

// The largest picture of a kind whose uploads must be pictures; nothing for a kind that carries any file (the chat's
// kind of picture also carries the files sent in a conversation).
std::optional<JpegBounds> pictureBounds(const QString& kind)
{
    if (kind == kFgRegistration)
        return kRegistrationPictureBounds;
    if (filegroups::isFileGroup(kind))
        return kDocumentPictureBounds;
    return std::nullopt;
}

rpc::Value upload(FunctionContext& c)
{
    const ServerOptions& o = c.server.options();
    if (!c.session && !clientIdentified(c.args, o))
        return failReply(kWrongClient);
    const QString kind = uploadKind(c.args.text(u"KindID"));
    const QString title = c.args.text(u"Title");
    const QString fileName = c.args.text(u"FileName");
    if (kind.trimmed().isEmpty() || title.trimmed().isEmpty() || fileName.trimmed().isEmpty())
        return failReply(u"输入参数不能为空！"_s);
    const rpc::Value* stream = c.args.find(u"FileStream");
    if (!stream || !stream->isBytes())
        return failReply(u"输入参数不能为空！"_s);
    const QByteArray bytes = stream->bytes();
    if (const QString why = registrationUploadRefusal(c, kind); !why.isEmpty())
        return failReply(why);
    RegistrationUploadPlace place(c);
    if (const QString why = place.refusal(); !why.isEmpty())
        return failReply(why);
    QString refusal;
    qsizetype length = bytes.size();
    if (bytes.size() > o.maxUploadBytes) {
        refusal = u"上传文件不能大于5M"_s;
    } else if (const std::optional<JpegBounds> bounds = pictureBounds(kind)) {
        // A picture is taken for what it claims to be only once it decodes as one: the client makes every picture a
        // JPEG before it uploads it. Checked before anything of the call is written, so no transaction waits on it.
        holdNothing(c.db);
        const JpegCheck check = checkJpeg(bytes, *bounds);
        if (check.verdict == JpegCheck::Verdict::Busy)
            return failReply(jpegBusyRefusal());
        refusal = jpegRefusal(check.verdict);
        length = check.length; // what follows the picture's end is no part of it
    }
    if (!refusal.isEmpty()) {
        place.keep(); // the place stands though the upload is refused
        return failReply(refusal);
    }
    // The bytes go to disk before the write transaction begins, so that it lasts no longer than its statements.
    const QString fileId = newGuid();
    QSaveFile f(uploadedFilePath(c.server.filesDir(), fileId));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes.constData(), length) != length || !f.commit())
        throw DbError("cannot store an uploaded file");
    // A file without its row is no upload (the row not written).
    auto unstored = qScopeGuard([&] { QFile::remove(uploadedFilePath(c.server.filesDir(), fileId)); });
    WriteTransaction stored(c.db);
    exec(c.db,
         u"INSERT INTO Files (FileID, CorpGUID, UserGUID, KindID, Title, FileName, PostContent, FileSize, Credate) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {fileId, c.session ? c.session->corpGuid : QString(), c.session ? c.session->userGuid : QString(), kind, title,
          sanitizedBaseName(fileName), c.args.text(u"PostContent"), qlonglong(length), nowText()});
    stored.commit();
    place.keep();
    unstored.dismiss();
    return fieldsReply({{u"FileID"_s, fileId}});
}

rpc::Value download(FunctionContext& c)
{
    static const QRegularExpression guid(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s);
    const QString fileId = c.args.text(u"FileID");
    // Checked before it comes anywhere near a path.
    if (!guid.match(fileId).hasMatch())
        return failReply(u"文件标识不正确。"_s);
    // A file the caller may not see is answered as one that is not there, so ids cannot be probed.
    if (!maySeeFile(c.db, c.server.registry(), *c.session, fileId))
        return failReply(u"文件不存在。"_s);
    QFile f(uploadedFilePath(c.server.filesDir(), fileId));
    if (!f.open(QIODevice::ReadOnly))
        return failReply(u"文件不存在。"_s);
    return fieldsReply({{u"FileStream"_s, f.readAll()}});
}

// ---- VINSearch --------------------------------------------------------------------------------------------------

// VINList: the model ids of the decode table, then two lines that are never ids (the maker code and the model
// year code of the VIN); or one error code line: E1 not 17 characters, E2 a letter I, O or Q.
rpc::Value vinSearch(FunctionContext& c)
{
    const QString vin = c.args.text(u"VINCode").trimmed().toUpper();
    if (vin.isEmpty())
        return failReply(u"传入参数不能为空。"_s);
    if (vin.size() != 17)
        return fieldsReply({{u"VINList"_s, u"E1"_s}});
    if (vin.contains(u'I') || vin.contains(u'O') || vin.contains(u'Q'))
        return fieldsReply({{u"VINList"_s, u"E2"_s}});
    QSqlQuery q = exec(c.db, u"SELECT ModelIDs FROM VINDecode WHERE VIN = ?"_s, {vin});
    if (!q.next())
        return failReply(u"没有查询到对应的车型信息"_s);
    QStringList lines;
    for (const QString& id : q.value(0).toString().split(u';', Qt::SkipEmptyParts))
        lines << id.trimmed();
    if (lines.isEmpty())
        return failReply(u"没有查询到对应的车型信息"_s);
    lines << vin.left(3) << vin.mid(9, 1);
    return fieldsReply({{u"VINList"_s, lines.join(u"\r\n"_s)}});
}

rpc::Value sendSms(FunctionContext&)
{
    return failReply(u"当前企业未允许进行短信发送操作。"_s);
}

} // namespace

void registerSystemFunctions(Registry& r)
{
    r.addFunction(kSystem, u"Login"_s, &login, Access::PreLogin);
    r.addFunction(kSystem, u"Logout"_s, &logout, Access::Session);
    // Every client polls it: no request-id record is looked up for it.
    r.addFunction(kSystem, u"CheckUpdate"_s, &checkUpdate, Access::PreLogin, Effect::ReadsOnly);
    r.addFunction(kSystem, u"SubmitText"_s, &submitText, Access::PreLogin);
    r.addFunction(kSystem, u"Upload"_s, &upload, Access::Optional);
    r.addFunction(kSystem, u"Download"_s, &download, Access::Session);
    r.addFunction(kSystem, u"VINSearch"_s, &vinSearch, Access::Session);
    r.addFunction(kSystem, u"SendSMS"_s, &sendSms, Access::Session);
}

} // namespace server
