// The remote functions of TdmRemoteAccess: argument checks, parameters in the order the server reads them, and
// what each answer means for the caller.

#include "remote/kqPublic.Remote.Access.h"

#include "platform/core/MemTable.h"
#include "remote/BusinessCall.h"
#include "remote/RpcTransport.h"
#include "platform/core/ParamText.h"
#include "platform/widgets/UiServices.h"
#include "platform/core/RpcTable.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcRemote)

namespace {

// These texts end an argument check or a lost connection before login; answerOf tells the two
// apart only by comparing a raised message with kPreLoginUnreachable, so that text must stay
// different from every other one here.
const QString kBlankArguments = QStringLiteral("传入参数不能为空。");
const QString kBlankInput = QStringLiteral("输入参数不能为空！");
const QString kBlankBusiness = QStringLiteral("业务逻辑名称不能为空！");
const QString kNilInList = QStringLiteral("传入列表存在NIL值！");
const QString kListCountMismatch = QStringLiteral("提交的多个列表中，包含的内容数量不一致。");
const QString kUploadMissing = QStringLiteral("找不到准备上传的文件！");
const QString kUploadTooLarge = QStringLiteral("上传文件不能大于5M");
const QString kDirectUploadMissing = QStringLiteral("找不到要上传的文件！");
const QString kDirectUploadTooLarge = QStringLiteral("文件大小不能大于5M，请压缩后再进行上传。");
const QString kPreLoginUnreachable = QStringLiteral("连接服务器失败，请检查网络环境是否正常。");
const QString kLoginUnreachable = QStringLiteral("当前未能成功连接到青枫鹿平台，请检查网络或稍后再试。");
// The parameter names of a business call.
const QString kBusinessParams = QStringLiteral("BusinessName;Params");
// How long the logout at the end of the program waits for its answer.
constexpr int kLogoutTimeoutMs = 5000;

bool isBlank(const QString& s)
{
    // Whitespace counts as nothing, so "  " is as blank as "" for every argument check in this
    // file.
    return s.trimmed().isEmpty();
}

[[noreturn]] void fail(const QString& text)
{
    // Every argument check leaves through here, before any request is built or sent; answerOf
    // later turns this exception back into a reply.
    throw remote::RemoteError(text);
}

// The names of a ";"-separated list; an empty list for a blank text.
QStringList splitNames(const QString& text)
{
    QStringList out;
    // A blank text gives an empty list, which every caller treats as a missing argument; a
    // non-blank one keeps its empty parts, so "a;;b" gives "a", "", "b".
    if (isBlank(text))
        return out;
    for (const QString& n : text.split(QLatin1Char(';')))
        out << n.trimmed();
    return out;
}

// Reads the file to be uploaded, checking that it is there and not larger than the limit.
QByteArray readUpload(const QString& path, qint64 limit, const QString& missingText, const QString& tooLargeText)
{
    const QFileInfo info(path);
    // A directory or a missing path are both reported with the caller's "missing" text.
    if (!info.exists() || !info.isFile())
        fail(missingText);
    // Checks the size on disk first, so an oversized file is refused without reading it.
    if (info.size() > limit)
        fail(tooLargeText);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(missingText);
    // Reading one byte past the limit is what lets the next line see a file that grew after the
    // size check; a file of exactly the limit passes.
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit)  // grew after the size check
        fail(tooLargeText);
    return bytes;
}

}  // namespace

// ---- Calls made before login -------------------------------------------------------------------------------

namespace {

// The credentials of a login, in the order the server reads them, after what `params` holds already.
rpc::Record withCredentials(rpc::Record params, const remote::RemoteSettings& settings, const QString& corp,
                            const QString& user, const QString& password)
{
    // Appended after whatever `params` already holds, so a binding login sends binding first and
    // then corp, user, pass, appkey, code.
    params.set(QStringLiteral("corp"), corp);
    params.set(QStringLiteral("user"), user);
    params.set(QStringLiteral("pass"), password);
    params.set(QStringLiteral("appkey"), settings.appKey);
    params.set(QStringLiteral("code"), settings.edition);
    return params;
}

// True only for a reply that is a record with Result True; the reply (if any) goes to `reply`.
bool loginAccepted(const remote::RpcOutcome& outcome, rpc::Value& reply)
{
    // Without a reply `reply` keeps its old value, which the callers have just reset to an empty
    // value.
    if (!outcome.isReply())
        return false;
    reply = outcome.reply;
    // An error reply or a non-record reply is handed back in `reply` but counts as not accepted.
    return reply.isRecord() && reply.record().boolean(u"Result");
}

}  // namespace

bool TdmRemoteAccess::UserLoginOperate(const QString& MyCorpAccount, const QString& MyUserAccount,
                                       const QString& MyUserPw, rpc::Value& QuickValue)
{
    // Reset first so that a raised argument check or a lost connection leaves the caller an empty
    // value, not a previous answer.
    QuickValue = rpc::Value();
    if (isBlank(MyCorpAccount) || isBlank(MyUserAccount) || isBlank(MyUserPw))
        fail(kBlankArguments);
    // Goes through callBeforeLogin with an empty record as the start, so the server sees only the
    // five credential fields.
    return loginAccepted(callBeforeLogin(QStringLiteral("Login"), withCredentials({}, m_settings, MyCorpAccount,
                                                                                  MyUserAccount, MyUserPw)),
                         QuickValue);
}

bool TdmRemoteAccess::BindingLogin(const remote::CallRoute& route, const QString& MyCorpAccount,
                                   const QString& MyUserAccount, const QString& MyUserPw, rpc::Value& QuickValue)
{
    // Unlike the plain login there is no blank check here: blank credentials are sent as they are.
    QuickValue = rpc::Value();
    const rpc::Record params = withCredentials(rpc::Record{{QStringLiteral("binding"), QStringLiteral("1")}},
                                               m_settings, MyCorpAccount, MyUserAccount, MyUserPw);
    // Sent straight through the route's own transport instead of callBeforeLogin, with a fresh
    // request id for each attempt.
    return loginAccepted(
        route.transport.execute(remote::RpcCall{remote::kSystemModule, QStringLiteral("Login"), params,
                                                remote::newRequestId()}),
        QuickValue);
}

bool TdmRemoteAccess::UserLoginOperate(const QString& MyCorpAccount, const QString& MyUserAccount,
                                       const QString& MyUserPw)
{
    // Repeats the blank check so the exception comes from here, before the reply variable exists.
    if (isBlank(MyCorpAccount) || isBlank(MyUserAccount) || isBlank(MyUserPw))
        fail(kBlankArguments);
    rpc::Value reply;
    UserLoginOperate(MyCorpAccount, MyUserAccount, MyUserPw, reply);

    // The four-argument login leaves the reply empty only when no reply arrived at all, so an
    // empty value here means the server was not reached.
    if (reply.isNull()) {
        showPlain(kLoginUnreachable);
        return false;
    }
    if (reply.isError()) {
        showPlain(reply.errorText());
        return false;
    }
    // A reply that is neither an error nor a record ends the login silently.
    if (!reply.isRecord())
        return false;
    const rpc::Record& r = reply.record();
    // A refusal from the server also clears the logged-in flag and shows the server's own Message
    // text.
    if (!r.boolean(u"Result")) {
        setUserLogin(false);
        showPlain(r.text(u"Message"));
        return false;
    }
    // Only an accepted login stores the reply and the credentials and clears m_programEnding.
    applyLoginReply(r, MyCorpAccount, MyUserAccount, MyUserPw);
    m_programEnding = false;
    return true;
}

void TdmRemoteAccess::Logout()
{
    // Logging out twice, or without a login, sends nothing.
    if (!UserLogin())
        return;
    // The flag is cleared before the call, so the program counts as logged out whether or not the
    // server confirms.
    setUserLogin(false);
    // The program is ending: a server that stays silent is not waited for as long as a call of the work is.
    auto* http = dynamic_cast<remote::HttpRpcTransport*>(m_transport.get());
    // Only the http transport has a timeout to shorten; any other transport is used as it is.
    const int timeout = http ? http->timeoutMs() : 0;
    if (http)
        http->setTimeoutMs(std::min(timeout, kLogoutTimeoutMs));
    // With a 30000 ms timeout the logout waits at most 5000 ms; a timeout already below that is
    // kept.
    const remote::RpcOutcome outcome =
        callBeforeLogin(QStringLiteral("Logout"), rpc::Record{{QStringLiteral("SessionKey"), SessionKey()}});
    // Restores the earlier timeout so later calls on the same transport wait as long as before.
    if (http)
        http->setTimeoutMs(timeout);
    // A failed logout is only logged: the session is left to expire on the server.
    if (!outcome.isReply() || !outcome.reply.isRecord() || !outcome.reply.record().boolean(u"Result"))
        qCInfo(lcRemote) << "Logout: the session is left to run out" << outcome.detail;
}

bool TdmRemoteAccess::CheckVersion(double& Version, QDateTime& CreateDate, QString& UpdateInfo)
{
    // Sent before login, with the edition code as the only parameter.
    const remote::RpcOutcome outcome =
        callBeforeLogin(QStringLiteral("CheckUpdate"), rpc::Record{{QStringLiteral("Code"), m_settings.edition}});
    // No reply or an error reply triggers the service status check, when one is set, and leaves
    // the three out-parameters unchanged.
    if (!outcome.isReply() || outcome.reply.isError()) {
        if (m_serviceStatusCheck)
            m_serviceStatusCheck();
        return false;
    }
    if (!outcome.reply.isRecord())
        return false;
    const rpc::Record& r = outcome.reply.record();
    // The three values are filled from any record reply, even when its Result is false, which is
    // what the return value reports.
    Version = r.value(u"Version").toDouble();
    CreateDate = r.value(u"Credate").dateTime();
    UpdateInfo = r.text(u"Info");
    return r.boolean(u"Result");
}

bool TdmRemoteAccess::DirectPostContent(const QString& ParamName, const QString& ParamTypeID,
                                        const QString& ParamContent, rpc::Value& QuickValue)
{
    QuickValue = rpc::Value();
    // All three texts must be non-blank; the content is sent as it is, untrimmed.
    if (isBlank(ParamName) || isBlank(ParamTypeID) || isBlank(ParamContent))
        fail(kBlankArguments);
    const remote::RpcOutcome outcome = callBeforeLogin(QStringLiteral("SubmitText"),
                                                       rpc::Record{{QStringLiteral("appkey"), m_settings.appKey},
                                                                   {QStringLiteral("code"), m_settings.edition},
                                                                   {QStringLiteral("Name"), ParamName},
                                                                   {QStringLiteral("TypeID"), ParamTypeID},
                                                                   {QStringLiteral("PostData"), ParamContent}});
    // A lost connection raises kPreLoginUnreachable, which answerOf reports as NoAnswer instead of
    // bad arguments.
    if (!outcome.isReply())
        fail(kPreLoginUnreachable);
    // Any reply counts as success here, an error reply included; the caller must look at the reply
    // itself.
    QuickValue = outcome.reply;
    return true;
}

bool TdmRemoteAccess::DirectUpdateFile(const QString& ParamKind, const QString& ParamTitle, const QString& ParamFullName,
                                       const QString& ParamContent, rpc::Value& QuickValue)
{
    QuickValue = rpc::Value();
    // The content text may be blank; only kind, title and path are checked.
    if (isBlank(ParamKind) || isBlank(ParamTitle) || isBlank(ParamFullName))
        fail(kBlankArguments);
    // The file is read and checked before the call, so a missing or oversized file raises without
    // contacting the server.
    const QByteArray bytes = readUpload(ParamFullName, kMaxUploadBytes, kDirectUploadMissing, kDirectUploadTooLarge);
    const remote::RpcOutcome outcome =
        callBeforeLogin(QStringLiteral("Upload"), rpc::Record{{QStringLiteral("KindID"), ParamKind},
                                                              {QStringLiteral("Title"), ParamTitle},
                                                              {QStringLiteral("FileName"), QFileInfo(ParamFullName).fileName()},
                                                              {QStringLiteral("PostContent"), ParamContent},
                                                              {QStringLiteral("FileStream"), bytes},
                                                              {QStringLiteral("appkey"), m_settings.appKey},
                                                              {QStringLiteral("code"), m_settings.edition}});
    // Raised for a lost connection, the same as for posted content, so answerOf maps both to
    // NoAnswer.
    if (!outcome.isReply())
        fail(kPreLoginUnreachable);
    QuickValue = outcome.reply;
    return true;
}

// ---- Calls made after login ----------------------------------------------------------------------------------

bool TdmRemoteAccess::GetData(const QString& ParamName, const QStringList& ParamValue, rpc::Value& QuickValue)
{
    // The calls without a route go through this object's own route.
    return GetData(ownRoute(), ParamName, ParamValue, QuickValue);
}

bool TdmRemoteAccess::GetData(const remote::CallRoute& route, const QString& ParamName, const QStringList& ParamValue,
                              rpc::Value& QuickValue)
{
    // Reset before the checks so a refused call never leaves an older answer behind.
    QuickValue = rpc::Value();
    const QStringList names = splitNames(ParamName);
    if (names.isEmpty())
        fail(kBlankArguments);
    const qsizetype business = names.indexOf(QStringLiteral("BusinessName"));
    // The business check runs before the count check, so "BusinessName;Params" with no values
    // raises kBlankBusiness rather than returning false.
    if (business >= 0 && (business >= ParamValue.size() || isBlank(ParamValue[business])))
        fail(kBlankBusiness);
    // More values than names are allowed; the extra values are not sent.
    if (ParamValue.size() < names.size()) {
        // A caller's slip: there is nothing sensible to send for the names without a value.
        qCWarning(lcRemote) << "GetData:" << names.size() << "names but" << ParamValue.size() << "values";
        return false;
    }
    return callAfterLogin(route, remote::kBusinessModule, QStringLiteral("GetData"),
                          [&] {
                              rpc::Record params;
                              // Each name is paired with the value at the same position, so {"X",
                              // "p"} for "BusinessName;Params" sends BusinessName=X and Params=p.
                              for (qsizetype i = 0; i < names.size(); ++i)
                                  params.set(names[i], ParamValue[i]);
                              return params;
                          },
                          QuickValue);
}

bool TdmRemoteAccess::UpdateTable(ParamText& ParamPax, const QString& ParamBusiness)
{
    // This check is outside the try below, so a blank business name raises to the caller instead
    // of returning false.
    if (isBlank(ParamBusiness))
        fail(kBlankArguments);
    // The parameter text is prepared before its text() is read for the call.
    ParamPax.prepareForUpdateTable();
    rpc::Value reply;
    try {
        const bool ok = GetData(kBusinessParams, {ParamBusiness, ParamPax.text()}, reply);
        // Only in a debug run is an error reply shown to the user; otherwise a failure is just
        // returned.
        if (!ok && m_debugRun && reply.isError())
            showPlain(reply.errorText());
        return ok;
    } catch (const std::exception& e) {
        // Anything derived from std::exception that GetData raises ends here as a logged false.
        qCWarning(lcRemote) << "UpdateTable" << ParamBusiness << "ended:" << e.what();
        return false;
    }
}

bool TdmRemoteAccess::UpdateData(const QString& ParamTable, const QString& ParamKeyField,
                                 const QList<rpc::Value>& ParamValue, rpc::Value& QuickValue)
{
    QuickValue = rpc::Value();
    // Table names, key fields and deltas are matched by position, so all three lists must have the
    // same length.
    const QStringList tables = splitNames(ParamTable);
    const QStringList keys = splitNames(ParamKeyField);
    if (tables.isEmpty() || keys.isEmpty() || ParamValue.isEmpty())
        fail(kBlankArguments);
    // A null delta is refused before the counts are compared, so a list holding a null raises
    // kNilInList even when the counts also differ.
    for (const rpc::Value& delta : ParamValue)
        if (delta.isNull())
            fail(kNilInList);
    if (tables.size() != keys.size() || keys.size() != ParamValue.size())
        fail(kListCountMismatch);
    return callAfterLogin(ownRoute(), remote::kBusinessModule, QStringLiteral("UpdateData"),
                          [&] {
                              rpc::Record params;
                              // Each entry gets its position as a suffix: "A;B" with keys "K;L"
                              // sends TableName0=A, KeyField0=K, Delta0, then TableName1=B,
                              // KeyField1=L, Delta1.
                              for (qsizetype i = 0; i < tables.size(); ++i) {
                                  const QString n = QString::number(i);
                                  params.set(QStringLiteral("TableName") + n, tables[i]);
                                  params.set(QStringLiteral("KeyField") + n, keys[i]);
                                  params.set(QStringLiteral("Delta") + n, ParamValue[i]);
                              }
                              // Sent after the numbered entries, giving the server how many there
                              // are, here 2.
                              params.set(QStringLiteral("UpdateCount"), qint64(tables.size()));
                              return params;
                          },
                          QuickValue);
}

bool TdmRemoteAccess::UpdateData(const QString& ParamTable, const QString& ParamKeyField,
                                 const QList<MemTable*>& ParamTables, rpc::Value& QuickValue)
{
    // The logs are kept beside the deltas so that exactly what was sent can be confirmed
    // afterwards.
    QList<::ChangeLog> logs;
    QList<rpc::Value> deltas;
    // The window stays live while the call waits: the form that owns a table may be closed and deleted meanwhile.
    QList<QPointer<MemTable>> tables;
    for (MemTable* table : ParamTables) {
        // A null table gets an empty log and an empty delta; the empty delta then makes the call
        // raise kNilInList before anything is sent.
        logs.append(table ? table->changeLog() : ::ChangeLog());
        // Converts the log just appended, not the table again, so the delta and the kept log
        // always agree.
        deltas.append(table ? rpc::changeLogToDelta(logs.last()) : rpc::Value());
        tables.append(table);
    }
    // Any argument exception from the list overload passes through, and no table is committed.
    const bool ok = UpdateData(ParamTable, ParamKeyField, deltas, QuickValue);
    if (ok) {
        // Confirms exactly what was sent: edits made while the call waited stay pending for the next save.
        for (qsizetype i = 0; i < tables.size(); ++i)
            if (tables[i])
                tables[i]->commitChanges(logs[i]);
    }
    return ok;
}

bool TdmRemoteAccess::UpdateFile(const QString& ParamKind, const QString& ParamTitle, const QString& ParamFullName,
                                 const QString& ParamContent, rpc::Value& QuickValue)
{
    return UpdateFile(ownRoute(), ParamKind, ParamTitle, ParamFullName, ParamContent, QuickValue);
}

bool TdmRemoteAccess::UpdateFile(const remote::CallRoute& route, const QString& ParamKind, const QString& ParamTitle,
                                 const QString& ParamFullName, const QString& ParamContent, rpc::Value& QuickValue)
{
    QuickValue = rpc::Value();
    // These uploads use kBlankInput, while the direct upload before login uses kBlankArguments for
    // the same check.
    if (isBlank(ParamKind) || isBlank(ParamTitle) || isBlank(ParamFullName))
        fail(kBlankInput);
    const QByteArray bytes = readUpload(ParamFullName, kMaxUploadBytes, kUploadMissing, kUploadTooLarge);
    // Only the bare file name goes to the server, never the local directory.
    const QString fileName = QFileInfo(ParamFullName).fileName();
    return callAfterLogin(route, remote::kSystemModule, QStringLiteral("Upload"),
                          [&] {
                              return rpc::Record{{QStringLiteral("KindID"), ParamKind},
                                                 {QStringLiteral("Title"), ParamTitle},
                                                 {QStringLiteral("FileName"), fileName},
                                                 {QStringLiteral("PostContent"), ParamContent},
                                                 {QStringLiteral("FileStream"), bytes}};
                          },
                          QuickValue);
}

bool TdmRemoteAccess::DownloadFile(const QString& ParamFileGUID, rpc::Value& QuickValue)
{
    return DownloadFile(ownRoute(), ParamFileGUID, QuickValue);
}

bool TdmRemoteAccess::DownloadFile(const remote::CallRoute& route, const QString& ParamFileGUID,
                                   rpc::Value& QuickValue)
{
    // The file id is sent as it is; only a blank one is refused.
    QuickValue = rpc::Value();
    if (isBlank(ParamFileGUID))
        fail(kBlankInput);
    return callAfterLogin(route, remote::kSystemModule, QStringLiteral("Download"),
                          [&] { return rpc::Record{{QStringLiteral("FileID"), ParamFileGUID}}; }, QuickValue);
}

bool TdmRemoteAccess::VINSearch(const QString& ParamVINCode, rpc::Value& QuickValue)
{
    QuickValue = rpc::Value();
    if (isBlank(ParamVINCode))
        fail(kBlankArguments);
    return callAfterLogin(ownRoute(), remote::kSystemModule, QStringLiteral("VINSearch"),
                          [&] { return rpc::Record{{QStringLiteral("VINCode"), ParamVINCode}}; }, QuickValue);
}

bool TdmRemoteAccess::UpdateBlob(const QString& ParamTable, const QString& ParamKeyFieldName,
                                 const QString& ParamKeyFieldValue, const QString& ParamUpdateField,
                                 const std::optional<QByteArray>& ParamBlob, const QString& ParamText,
                                 rpc::Value& QuickValue)
{
    QuickValue = rpc::Value();
    // A blob and a non-empty text together are refused; giving neither is allowed and sends only
    // the four key fields.
    if (isBlank(ParamTable) || isBlank(ParamKeyFieldName) || isBlank(ParamKeyFieldValue) || isBlank(ParamUpdateField)
        || (ParamBlob && !ParamText.isEmpty()))
        fail(kBlankArguments);
    return callAfterLogin(ownRoute(), remote::kBusinessModule, QStringLiteral("UpdateBlob"),
                          [&] {
                              rpc::Record params{{QStringLiteral("TableName"), ParamTable},
                                                 {QStringLiteral("UpdateField"), ParamUpdateField},
                                                 {QStringLiteral("KeyFieldName"), ParamKeyFieldName},
                                                 {QStringLiteral("KeyFieldValue"), ParamKeyFieldValue}};
                              // An empty blob that is present is still sent, as an empty byte
                              // array.
                              if (ParamBlob)
                                  params.set(QStringLiteral("Blob"), *ParamBlob);
                              if (!ParamText.isEmpty())
                                  params.set(QStringLiteral("Text"), ParamText);
                              return params;
                          },
                          QuickValue);
}

bool TdmRemoteAccess::SendSMS(const QString& ParamMobile, const QString& ParamContent, rpc::Value& ReturnValue)
{
    ReturnValue = rpc::Value();
    if (isBlank(ParamMobile) || isBlank(ParamContent))
        fail(kBlankArguments);
    // No company is allowed to send text messages from the client; the server refuses the call.
    return callAfterLogin(ownRoute(), remote::kSystemModule, QStringLiteral("SendSMS"),
                          [&] {
                              return rpc::Record{{QStringLiteral("Mobile"), ParamMobile},
                                                 {QStringLiteral("Content"), ParamContent}};
                          },
                          ReturnValue);
}

// ---- The same functions answering like business calls ---------------------------------------------------------

namespace remote {

namespace {

// Runs one remote function: its argument check (or, before login, a lost connection) answers instead of raising.
template <typename Call>
BusinessReply answerOf(Call&& call)
{
    // The called function fills this value; it stays empty when the function raises before
    // calling.
    rpc::Value value;
    try {
        // The function's own result decides acceptance; the direct calls wrap it in resultTrue
        // first.
        const bool accepted = call(value);
        return answered(accepted, std::move(value));
    } catch (const RemoteError& e) {
        return notSent(e.message() == kPreLoginUnreachable ? BusinessReply::Status::NoAnswer
                                                           : BusinessReply::Status::BadArguments,
                       e.message());
    }
}

// The direct calls report any answer as true: only a record with Result True is accepted.
bool resultTrue(bool answered, const rpc::Value& value)
{
    // A reply that is not a record, or a record without Result true, counts as refused even though
    // the direct call answered.
    return answered && value.isRecord() && value.record().boolean(u"Result");
}

}  // namespace

BusinessReply callBusiness(TdmRemoteAccess& remote, const CallRoute& route, const QString& business,
                           const ParamText& params)
{
    // The business name and the parameter text are sent as the two values of BusinessName and
    // Params.
    return answerOf([&](rpc::Value& value) {
        return remote.GetData(route, kBusinessParams, {business, params.text()}, value);
    });
}

BusinessReply uploadFile(TdmRemoteAccess& remote, const CallRoute& route, const QString& kind, const QString& title,
                         const QString& fileName, const QString& content)
{
    return answerOf(
        [&](rpc::Value& value) { return remote.UpdateFile(route, kind, title, fileName, content, value); });
}

BusinessReply downloadFile(TdmRemoteAccess& remote, const CallRoute& route, const QString& fileId)
{
    return answerOf([&](rpc::Value& value) { return remote.DownloadFile(route, fileId, value); });
}

BusinessReply vinSearch(TdmRemoteAccess& remote, const QString& vin)
{
    return answerOf([&](rpc::Value& value) { return remote.VINSearch(vin, value); });
}

BusinessReply updateData(TdmRemoteAccess& remote, const QString& tables, const QString& keyFields,
                         const QList<MemTable*>& changes)
{
    return answerOf([&](rpc::Value& value) { return remote.UpdateData(tables, keyFields, changes, value); });
}

BusinessReply directUpdateFile(TdmRemoteAccess& remote, const QString& kind, const QString& title,
                               const QString& fullName, const QString& content)
{
    return answerOf([&](rpc::Value& value) {
        // DirectUpdateFile returns true for any reply, so resultTrue is what turns an error reply
        // or Result false into a refusal.
        return resultTrue(remote.DirectUpdateFile(kind, title, fullName, content, value), value);
    });
}

BusinessReply directPostContent(TdmRemoteAccess& remote, const QString& name, const QString& typeId,
                                const QString& content)
{
    return answerOf([&](rpc::Value& value) {
        return resultTrue(remote.DirectPostContent(name, typeId, content, value), value);
    });
}

}  // namespace remote
