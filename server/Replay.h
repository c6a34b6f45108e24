#pragma once
// Request-id replay: a write the client repeats (a re-post after a lost answer, a retry after a re-login, a send
// to another server process) carries the id of its first send; the server answers it from the record of the
// first answer instead of running it again, so a write is applied once.
//
// Only writes are recorded: a call claims its record in the same transaction as its write (Store.h, WriteClaim),
// at its first write statement, or before its first read when the write decides on what it reads (money and
// state moves: WriteTransaction), and the answer is stored when that transaction commits, so the record exists
// exactly when the write does, in every process on the database. A second send that meets the claim of a first
// one still running waits for it and gets its answer. Every answer with Result true is recorded, a refusal given
// as a message (MsgID 0 and the like) as much as a success: a resend must not be told something else because the
// first send's write changed what it reads. Records are kept per user (a re-login gives a new session
// key, but the retried call is still the same user's; writes before login share one scope) for the whole retry
// window, whatever else the user does. Stored answers count against a bound in bytes per scope and in all; an
// answer beyond it is kept as its outcome alone (Result and Message), which still answers a retry.

#include "platform/core/RpcCodec.h"
#include "server/Store.h"

#include <QString>

#include <atomic>
#include <optional>

namespace server {

class ReplayStore {
public:
    struct Limits {
        qint64 keepMs = 24LL * 3600 * 1000;     // the retry window
        qint64 bytesPerScope = 2 * 1024 * 1024;  // stored answers of one user
        qint64 bytesInAll = 256LL * 1024 * 1024; // stored answers of everybody
        int maxIdLength = 128;                   // longer request ids are refused
    };

    explicit ReplayStore(Store& store) : m_store(store) {}
    void setLimits(const Limits& l) { m_limits = l; }
    const Limits& limits() const { return m_limits; }

    // The stored answer of an earlier send of the call, if there is one.
    std::optional<rpc::Reply> recorded(const QString& scope, const QString& key);

    // One call while it runs: arms the write claim of this thread.
    class Call : public WriteClaim {
    public:
        Call(ReplayStore& store, QString scope, QString key);
        ~Call() override;
        void claim(QSqlDatabase db) override;
        // Stores the answer with the write (a success) or drops the claim (a refusal), and commits. False when
        // the commit failed: the write was not made and the call must not be answered as a success.
        // `encoded` is the reply's JSON text when the caller has it already (else empty).
        bool finish(const rpc::Reply& reply, const QByteArray& encoded = {});
        // After a ClaimTaken: rolls the call's work back.
        void abandon();
        // The database rolled the call's work back to let another write go first: the claim goes with it, and
        // the call, armed again, runs once more from its start.
        void restart();

    private:
        void insertClaim(QSqlDatabase db);

        ReplayStore& m_replay;
        QString m_scope;
        QString m_key;
        QSqlDatabase m_db;
        bool m_done = false;
    };

    // Thrown by a claim that another send of the same call holds or has completed.
    struct ClaimTaken {};

    // A call without a request id may read but not write: a write could not be told from its retry. Its first
    // write statement throws WriteWithoutId (nothing is written; the handler's transaction rolls back).
    class IdlessCall : public WriteClaim {
    public:
        IdlessCall() { setWriteClaim(this); }
        ~IdlessCall() override { setWriteClaim(nullptr); }
        void claim(QSqlDatabase) override { throw WriteWithoutId{}; }
    };
    struct WriteWithoutId {};

    // Rows in the records table (tests).
    int count(const QString& scope = {});

private:
    QByteArray storedForm(const QString& scope, const rpc::Reply& reply, const QByteArray& encoded);
    void prune(QSqlDatabase db, qint64 now);

    Store& m_store;
    Limits m_limits;
    std::atomic<qint64> m_lastPrune{0};
};

} // namespace server
