/*
 * Loads the per-session tables over remote business calls and keeps the store of remembered logins
 * behind one facade. Each synchronous load goes through remote::callForForm and, on success,
 * copies a reply dataset into one of the module's MemTables with RtcDataSetToMemTable; a failed
 * call returns before the table is touched. The first dashboard load can instead run as a SideCall
 * on its own connection, whose done signal ends in firstValuesCame. Rights checks read
 * mtCustomRight, which loadUserRights merges from two datasets, and the login methods forward to
 * LoginStore with the session's company account filled in from the context.
 */
#include "remote/uApplicationDatabase.h"

#include "platform/core/MemTable.h"
#include "platform/core/ParamText.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/LoginStore.h"
#include "remote/Rights.h"
#include "remote/RpcTransport.h"
#include "remote/SecretStore.h"
#include "remote/SideCall.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uTools.h"

#include <algorithm>

namespace {

// A Boolean cell as the server may send it: a Boolean, a number, or a text such as "1" or "True".
bool truthOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        const QString t = value.toString().trimmed().toLower();
        return t == u"true" || t == u"t" || t == u"yes" || t == u"y" || t == u"1";
    }
    default:
        return value.isValid() && value.toDouble() != 0.0;
    }
}

// Each table is a child of the module, so Qt deletes it with the module; the const pointers in the
// header are never reseated.
MemTable* sessionTable(QObject* owner, const QString& name)
{
    auto* table = new MemTable(owner);
    table->setObjectName(name);
    return table;
}

}  // namespace

// m_secrets is declared before m_logins, so the secret store already exists when the LoginStore
// receives its raw pointer; the module keeps ownership of both.
TdmApplicationDatabase::TdmApplicationDatabase(AppContext& context, QObject* parent)
    : QObject(parent)
    , kbmtblDistrict2(sessionTable(this, QStringLiteral("kbmtblDistrict2")))
    , kbmtblCompany(sessionTable(this, QStringLiteral("kbmtblCompany")))
    , kbmtblSelfArea(sessionTable(this, QStringLiteral("kbmtblSelfArea")))
    , mtCustomRight(sessionTable(this, QStringLiteral("mtCustomRight")))
    , kbmtblValues(sessionTable(this, QStringLiteral("kbmtblValues")))
    , kbmtblNews(sessionTable(this, QStringLiteral("kbmtblNews")))
    , m_context(context)
    , m_secrets(std::make_unique<KeychainSecretStore>(defaultSecretServiceName()))
    , m_logins(std::make_unique<LoginStore>(QString(), m_secrets.get()))
{
    // Only mtCustomRight gets its two columns here, so a rights check finds RightID and Enabled
    // even before GetCurrentUserRights has run; kbmtblValues and kbmtblNews are only closed and
    // given the locale.
    SetupMemTable(*mtCustomRight);
    mtCustomRight->addField(QStringLiteral("RightID"), FieldType::String, 36);
    mtCustomRight->addField(QStringLiteral("Enabled"), FieldType::Boolean);
    mtCustomRight->createTable();
    SetupMemTable(*kbmtblValues);
    SetupMemTable(*kbmtblNews);
    // The login store's start runs here, before any login, and runs again in useLoginStore when
    // the store is replaced.
    m_logins->InitRegistry();
}

TdmApplicationDatabase::~TdmApplicationDatabase() = default;

QString TdmApplicationDatabase::queryErrorText()
{
    return remote::queryErrorText();
}

// ---- loads ---------------------------------------------------------------------------------------------------

namespace {

ParamText actionParams(int dataAction)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), dataAction);
    p.add(QStringLiteral("ResultDataset"), 1);
    return p;
}

ParamText mainUiParams(int dataAction)
{
    ParamText p = actionParams(dataAction);
    p.add(QStringLiteral("VersionCode"), QStringLiteral("KH"));
    return p;
}

}  // namespace

bool TdmApplicationDatabase::GetCompany()
{
    // actionParams(3) sends DataAction 3 and ResultDataset 1; the company row is read from the
    // reply's first dataset.
    const auto reply = remote::callForForm(this, m_context, QStringLiteral("GetCompanyInfo"), actionParams(3));
    if (!reply)
        return false;
    const rpc::Table company = reply->dataset(0);
    if (!company.rows.isEmpty()) {
        RtcDataSetToMemTable(company, *kbmtblCompany);
    } else {
        // No company row: the table is emptied together with its columns; its readers get empty values.
        kbmtblCompany->close();
        kbmtblCompany->clearFields();
    }
    return true;
}

bool TdmApplicationDatabase::GetCurrentUserRights()
{
    return loadUserRights(remote::FailureNotice::queryError());
}

bool TdmApplicationDatabase::loadUserRights(const remote::FailureNotice& notice)
{
    // Only ResultDataset is sent for the rights list; no DataAction is added.
    ParamText params;
    params.add(QStringLiteral("ResultDataset"), 1);
    const auto reply = remote::callForForm(this, m_context, QStringLiteral("GetRightsList"), params, notice);
    if (!reply)
        return false;

    // Dataset1 is the list of rights, Dataset0 the user's own settings, which win or are appended.
    MemTable own;
    // own is a local table, discarded on return; only its rows reach mtCustomRight.
    RtcDataSetToMemTable(reply->dataset(0), own);
    RtcDataSetToMemTable(reply->dataset(1), *mtCustomRight);
    const QString rightId = QStringLiteral("RightID");
    const QString enabled = QStringLiteral("Enabled");
    // When the server's list lacks either column, the table is rebuilt with just those two, so the
    // merge below and CheckOperateRights still find both fields.
    if (!mtCustomRight->hasField(rightId) || !mtCustomRight->hasField(enabled)) {
        mtCustomRight->clearFields();
        mtCustomRight->addField(rightId, FieldType::String, 36);
        mtCustomRight->addField(enabled, FieldType::Boolean);
        mtCustomRight->createTable();
    }
    const int enabledColumn = mtCustomRight->fieldIndex(enabled);
    // Example: own holds (A, "1") and (B, false); A, already listed, gets Enabled true, and B,
    // missing, is appended as disabled. A duplicate id in own is applied twice and the later row
    // wins, since findRow then finds the earlier write.
    for (int row = 0; row < own.recordCount(); ++row) {
        const QString id = own.value(row, rightId).toString();
        const bool on = truthOf(own.value(row, enabled));
        const int found = mtCustomRight->findRow({rightId}, {id});
        if (found >= 0) {
            mtCustomRight->setCell(found, enabledColumn, on);
        } else {
            mtCustomRight->append();
            mtCustomRight->setValue(rightId, id);
            mtCustomRight->setValue(enabled, on);
            mtCustomRight->post();
        }
    }
    // Leaves the cursor on the first row, as RtcDataSetToMemTable does after its copy.
    mtCustomRight->first();
    return true;
}

bool TdmApplicationDatabase::loadFirstDataset(const QString& business, const ParamText& params, MemTable& table)
{
    const auto reply = remote::callForForm(this, m_context, business, params);
    if (!reply)
        return false;
    RtcDataSetToMemTable(reply->dataset(0), table);
    return true;
}

bool TdmApplicationDatabase::GetDistrict2()
{
    // GetDistrict serves both the first-level districts (DataAction 1) and the own service area
    // (DataAction 4), each copied into its own table.
    return loadFirstDataset(QStringLiteral("GetDistrict"), actionParams(1), *kbmtblDistrict2);
}

bool TdmApplicationDatabase::GetSelfArea()
{
    return loadFirstDataset(QStringLiteral("GetDistrict"), actionParams(4), *kbmtblSelfArea);
}

bool TdmApplicationDatabase::GetMainUIValues()
{
    return loadFirstDataset(QStringLiteral("GetDataForMainUI"), mainUiParams(0), *kbmtblValues);
}

void TdmApplicationDatabase::startMainUIValues()
{
    // A second start while one is under way is ignored; after Loaded or Failed a new start runs
    // again.
    if (m_firstValues == FirstValues::Loading)
        return;
    // With no maker set, or a maker that yields no connection, the state stays as it was and no
    // signal is emitted.
    std::unique_ptr<remote::IRpcTransport> connection = m_connectionMaker ? m_connectionMaker() : nullptr;
    if (!connection)
        return;
    // The state turns Loading only once a connection exists.
    m_firstValues = FirstValues::Loading;
    m_firstValuesCall = std::make_unique<remote::SideCall>(m_context.remote(), std::move(connection),
                                                           QStringLiteral("GetDataForMainUI"), mainUiParams(0));
    // firstValuesCame takes the call out of m_firstValuesCall, reads its reply and schedules its
    // deletion.
    connect(m_firstValuesCall.get(), &remote::SideCall::done, this, &TdmApplicationDatabase::firstValuesCame);
}

void TdmApplicationDatabase::stopLoads()
{
    // Destroying the SideCall ends the load; m_firstValues is left as Loading, so a later
    // startMainUIValues returns at once.
    m_firstValuesCall.reset();
}

void TdmApplicationDatabase::firstValuesCame()
{
    // The call's thread has ended; the object goes once this slot has returned.
    std::unique_ptr<remote::SideCall> call = std::move(m_firstValuesCall);
    // The reply belongs to the call, so it is read while call still owns the object.
    const remote::BusinessReply& reply = call->reply();
    const bool ok = reply.ok();
    if (ok)
        RtcDataSetToMemTable(reply.dataset(0), *kbmtblValues);
    else
        remote::reportFailure(call->business(), reply, m_context.services(), nullptr);
    m_firstValues = ok ? FirstValues::Loaded : FirstValues::Failed;
    // The SideCall is the sender of the signal being handled, so it is released and deleted later
    // rather than destroyed inside this slot.
    call.release()->deleteLater();
    // Emitted after the state and kbmtblValues are set, so receivers see both.
    emit mainUIValuesLoaded(ok);
}

bool TdmApplicationDatabase::GetMainUINews()
{
    // DataAction 11 on GetDataForMainUI: the news come in dataset 0 and the server's date in
    // dataset 1.
    const auto reply = remote::callForForm(this, m_context, QStringLiteral("GetDataForMainUI"), mainUiParams(11));
    if (!reply)
        return false;
    RtcDataSetToMemTable(reply->dataset(0), *kbmtblNews);

    // The server's date; without one the previous date stays (the local clock only before any came).
    const rpc::Table dates = reply->dataset(1);
    const qsizetype column = dates.fieldIndex(u"pServerDate");
    // The column is checked against the first row's size too; a missing column, row or cell leaves
    // ServerDate as it was.
    if (column >= 0 && !dates.rows.isEmpty() && column < dates.rows.first().size()) {
        const QDateTime date = dates.rows.first().at(column).dateTime();
        if (date.isValid())
            ServerDate = date;
    }
    if (!ServerDate.isValid())
        ServerDate = QDateTime::currentDateTime();
    // The login store supplies the entry date for the session's company account and user GUID,
    // given ServerDate as the current date.
    LastEnterDate = GetRegistryEnterDate(ServerDate);
    return true;
}

// ---- rights ----------------------------------------------------------------------------------------------------

bool TdmApplicationDatabase::CheckOperateRights(const QString& RightsName) const
{
    // The administrator check comes first, so it succeeds even for a blank name or an empty rights
    // table.
    if (rights::isAdministratorAccount(sessionUserAccount()))
        return true;
    if (RightsName.trimmed().isEmpty())
        return false;
    // RightID must match exactly; an id with no row is refused.
    const int row = mtCustomRight->findRow({QStringLiteral("RightID")}, {RightsName});
    if (row < 0)
        return false;
    return truthOf(mtCustomRight->value(row, u"Enabled"));
}

bool TdmApplicationDatabase::CheckOperateRightsNow(const QStringList& RightsNames)
{
    // held reads mtCustomRight each time it runs, so after the reload below it sees the new rows.
    const auto held = [&] {
        return std::any_of(RightsNames.begin(), RightsNames.end(),
                           [&](const QString& id) { return CheckOperateRights(id); });
    };
    if (held())
        return true;
    // When every name is blank, or the list is empty, no reload could grant anything, so none is
    // made: {"", " "} returns false without a server call.
    if (std::all_of(RightsNames.begin(), RightsNames.end(), [](const QString& id) { return id.trimmed().isEmpty(); }))
        return false;
    // The rights loaded are those of the login; the refusal the user would be shown is asked of the server first.
    return loadUserRights(remote::FailureNotice::silent()) && held();
}

// ---- remembered logins -----------------------------------------------------------------------------------------

QString TdmApplicationDatabase::VersionCode2App()
{
    return LoginStore::VersionCode2App();
}

void TdmApplicationDatabase::LoadUserList(const QString& FCorpAccount)
{
    m_logins->LoadUserList(FCorpAccount);
}

void TdmApplicationDatabase::GetUserPw(const QString& FUserAccount, QString& FPw, bool& FSaveState) const
{
    m_logins->GetUserPw(FUserAccount, FPw, FSaveState);
}

void TdmApplicationDatabase::AddUser(const QString& FCorpAccount, const QString& FUserAccount,
                                     const QString& FUserPw, bool FSavePw)
{
    // The logged-in account is used; FCorpAccount counts only while the session has none yet.
    m_logins->AddUser(sessionCorpAccount(FCorpAccount), FUserAccount, FUserPw, FSavePw);
}

void TdmApplicationDatabase::SaveRegistry(int Lastindex)
{
    // Without a session account the fallback is an empty text.
    m_logins->SaveRegistry(sessionCorpAccount(), Lastindex);
}

QDateTime TdmApplicationDatabase::GetRegistryEnterDate(const QDateTime& curdate)
{
    return m_logins->GetRegistryEnterDate(sessionCorpAccount(), sessionUserGuid(), curdate);
}

// These three return references into the current LoginStore, so they stop being valid when
// useLoginStore replaces it.
int& TdmApplicationDatabase::LastUserIndex()
{
    return m_logins->LastUserIndex;
}

QString& TdmApplicationDatabase::LastCorpAccount()
{
    return m_logins->LastCorpAccount;
}

TLoginAccountList& TdmApplicationDatabase::LoginAccountList()
{
    return m_logins->LoginAccountList;
}

bool TdmApplicationDatabase::canKeepPasswords() const
{
    return m_logins->canKeepPasswords();
}

void TdmApplicationDatabase::useLoginStore(const QString& filePath, std::unique_ptr<SecretStore> secrets)
{
    // The new store is built on the raw pointer before secrets moves into m_secrets; assigning
    // m_logins destroys the old store before the old secret store it used, so no store outlives
    // its secrets.
    auto store = std::make_unique<LoginStore>(filePath, secrets.get());
    m_logins = std::move(store);
    m_secrets = std::move(secrets);
    m_logins->InitRegistry();
}

QString TdmApplicationDatabase::sessionCorpAccount(const QString& fallback) const
{
    // Before a login the session names no company yet: the account the caller typed stands in.
    const QString session = m_context.remote().CorpAccount();
    return session.isEmpty() ? fallback : session;
}

QString TdmApplicationDatabase::sessionUserAccount() const
{
    return m_context.remote().UserAccount();
}

QString TdmApplicationDatabase::sessionUserGuid() const
{
    return m_context.remote().UserGUID();
}
