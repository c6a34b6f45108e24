/*
 * Helpers behind the scale bench. SQL on the bench's connection and every failure end the process
 * through fail. Timing runs a call a number of times and sorts the times into least, median and
 * most. Client sends GetData calls to the server on loopback. Floor prepares each statement once
 * per SQL text and replays it with new values; on PostgreSQL it switches plan_cache_mode only when
 * the wanted plan changes, and its destructor sets custom plans again.
 */
#include "bench/scale/ScaleTools.h"

#include "remote/RpcTransport.h"
#include "tests/support/ServerFixture.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace scalebench {

using namespace Qt::StringLiterals;

void fail(const QString& why)
{
    // Prints to stderr and exits with status 1, so callers such as run need no return path after
    // it.
    std::fprintf(stderr, "bench_scale: %s\n", qPrintable(why));
    std::exit(1);
}

QSqlQuery run(QSqlDatabase db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Without values the text runs as it is; otherwise it is prepared and the values are bound by
    // position in list order, so they must follow the order of the ? marks.
    const bool ok = values.isEmpty() ? q.exec(sql) : [&] {
        if (!q.prepare(sql))
            return false;
        for (const QVariant& v : values)
            q.addBindValue(v);
        return q.exec();
    }();
    if (!ok)
        fail(u"SQL failed: "_s + q.lastError().text() + u" in "_s + sql);
    // Forward-only and not yet read, the query stands before its first row, and the caller steps
    // it with next().
    return q;
}

qint64 scalar(QSqlDatabase db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q = run(db, sql, values);
    // An empty result gives 0, so a missing row reads the same as a count of zero.
    return q.next() ? q.value(0).toLongLong() : 0;
}

// ---- timing -------------------------------------------------------------------------------------------------------

Spread spreadOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // The times must not be empty. The median is the element at size/2: for {4, 1, 3, 2}, sorted
    // to {1, 2, 3, 4}, it is 3, the upper of the two middle times.
    return {v.front(), v[v.size() / 2], v.back()};
}

double msOf(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    // Nanoseconds to milliseconds: 2 500 000 ns gives 2.5.
    return double(t.nsecsElapsed()) / 1e6;
}

Spread timeRuns(int runs, const std::function<void()>& f, int warm)
{
    for (int i = 0; i < warm; ++i)
        f();
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms.push_back(msOf(f));
    return spreadOf(ms);
}

std::pair<Spread, Spread> timeInTurn(int runs, const std::function<void()>& ours, const std::function<void()>& floor,
                                     int warm)
{
    for (int i = 0; i < warm; ++i)
        ours();
    // One untimed floor call, so that the floor's first run is not timed cold, while ours gets
    // `warm` calls.
    floor();
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(msOf(ours));
        b.push_back(msOf(floor));
    }
    return {spreadOf(a), spreadOf(b)};
}

// ---- the calls and their floors -----------------------------------------------------------------------------------

Client::Client(int port, QString key) : m_key(std::move(key))
{
    remote::RemoteSettings settings;
    settings.host = u"127.0.0.1"_s;
    settings.port = quint16(port);
    m_transport = std::make_unique<remote::HttpRpcTransport>(settings);
    // Ten minutes (600 * 1000 ms), so a long call on the grown database is waited for rather than
    // cut short.
    m_transport->setTimeoutMs(600 * 1000);
    m_transport->setMaxReposts(0);
}

Client::~Client() = default;

rpc::Record Client::post(const QString& business, const QStringList& lines)
{
    const remote::RpcOutcome out = m_transport->execute(
        remote::RpcCall{remote::kBusinessModule, u"GetData"_s,
                        rpc::Record{{u"BusinessName"_s, business},
                                    {u"Params"_s, QString(lines.join(u"\r\n"_s) + u"\r\n"_s)},
                                    {u"SessionKey"_s, m_key}},
                        remote::newRequestId()});
    // A missing reply or a reply marked as an error ends the bench. A reply whose Result is false
    // is still returned here; getData is the call that also rejects that.
    if (!out.isReply())
        fail(u"no answer to "_s + business + u": "_s + out.detail);
    if (out.reply.isError())
        fail(business + u" failed: "_s + lines.join(u' '));
    return out.reply.record();
}

rpc::Record Client::getData(const QString& business, const QStringList& lines)
{
    rpc::Record answer = post(business, lines);
    if (!answer.boolean(u"Result"))
        fail(business + u" failed: "_s + lines.join(u' ') + u" "_s + answer.text(u"Message"));
    return answer;
}

QStringList columnOf(const rpc::Record& answer, const QString& field)
{
    QStringList out;
    // Only the answer's first table (index 0) is read.
    const rpc::Table t = testsupport::ServerFixture::dataset(answer, 0);
    const qsizetype c = t.fieldIndex(field);
    for (const auto& row : t.rows)
        out << row.at(c).toText();
    return out;
}

// m_pg holds only for the QPSQL driver; on any other driver planAs does nothing.
Floor::Floor(QSqlDatabase db) : m_db(db), m_pg(db.driverName() == u"QPSQL"_s) {}

Floor::~Floor()
{
    // Puts back custom planning, the mode the store opens its connections in, so that the store's
    // connection is left as it was found.
    planAs(server::kept::Plan::ForValues);
}

void Floor::operator()(const QString& sql, const QVariantList& values, server::kept::Plan plan)
{
    planAs(plan);
    // Keyed by SQL text: a repeated text reuses its prepared query and binds only new values.
    auto it = m_prepared.find(sql);
    if (it == m_prepared.end()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            fail(u"floor: "_s + q.lastError().text() + u" in "_s + sql);
        it = m_prepared.emplace(sql, std::move(q)).first;
    }
    QSqlQuery& q = it->second;
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(int(i), values[i]);
    if (!q.exec())
        fail(u"floor: "_s + q.lastError().text() + u" in "_s + sql);
    const int columns = q.record().count();
    // Every column of every row is fetched and turned into text, and the lengths go into m_sink,
    // so the floor pays for reading each value.
    while (q.next())
        for (int c = 0; c < columns; ++c)
            m_sink += q.value(c).toString().size();
    // Frees the result so the kept query can be run again on the next call.
    q.finish();
}

void Floor::planAs(server::kept::Plan plan)
{
    // With no PostgreSQL, or the wanted mode already set, no SET is issued, so runs that share one
    // plan pay for it once.
    if (!m_pg || plan == m_plan)
        return;
    QSqlQuery set(m_db);
    // Once maps to force_generic_plan (one plan for any values); ForValues maps to
    // force_custom_plan.
    if (!set.exec(plan == server::kept::Plan::Once ? u"SET plan_cache_mode = force_generic_plan"_s
                                                    : u"SET plan_cache_mode = force_custom_plan"_s))
        fail(u"floor: "_s + set.lastError().text());
    m_plan = plan;
}

QString marks(qsizetype n)
{
    // marks(3) gives "?, ?, ?"; marks(0) gives an empty string.
    return QStringList(n, u"?"_s).join(u", "_s);
}

} // namespace scalebench
