#pragma once
// N clients at once against a real server: each call runs on a thread of its own over a connection of its own
// (a plain HTTP client, no event loop), and the calls are released together, so they meet inside the server as
// requests from many workshops' computers do. The answers come back in the order of the calls.
//
//     std::vector<testsupport::RaceCall> calls;
//     for (int i = 0; i < 12; ++i)
//         calls.push_back({srv.baseUrl(), testsupport::getDataRequest(u"GetShopCart"_s, lines(i), key)});
//     const std::vector<testsupport::RawResult> answers = testsupport::raceCalls(calls);
//
// A server process of its own on the same database (the program qfl-server) takes part through its base URL.

#include "tests/support/ServerFixture.h"

#include <QProcess>
#include <QStringList>

#include <string>
#include <vector>

namespace testsupport {

struct RaceCall {
    QString baseUrl;
    rpc::Request request;
    QString module = QStringLiteral("/$Business");
    // A POST of a form to this path instead of a call (a payment page's confirmation); the answer's status only.
    QString pagePath{};
};

std::vector<RawResult> raceCalls(const std::vector<RaceCall>& calls);

// A GetData call of a business with its parameter lines, under a session key, with a request id of its own.
rpc::Request getDataRequest(const QString& business, const QStringList& lines, const QString& sessionKey,
                            const QString& requestId = {});

// One change log of an UpdateData call: the table, its key field and the log.
struct RaceChangeLog {
    QString table;
    QString keyField;
    rpc::Delta delta;
};
// An UpdateData call of change logs, under a session key, with a request id of its own.
rpc::Request updateDataRequest(const QList<RaceChangeLog>& logs, const QString& sessionKey);

// The first table's first row of a GetData answer as "MsgID|Msg" ("Msg" alone when there is no MsgID), the error
// or "Result false: <Message>" otherwise, and "HTTP <status>" of a page: what a race test counts.
QString answerText(const RawResult& r);

// The port a qfl-server started with --port 0 prints once it listens; 0 when it stopped or printed none in time.
int listeningPort(QProcess& proc, int timeoutMs);

// qfl-server as a process of its own on a database the test made (SQLite file or PostgreSQL connection text).
class ServerProcess {
public:
    ~ServerProcess();
    // `program`: the qfl-server executable (ORVANE_BINARY_DIR "/qfl-server" in a test program).
    bool start(const QString& program, const QString& location, const QString& filesDir, bool demo = false);
    QString baseUrl() const { return m_base; }
    qint64 pid() const { return m_proc.processId(); }
    QProcess& process() { return m_proc; }
    // Whether it still runs, or how it ended: for the message of a call that got no answer.
    std::string state() const;

private:
    QProcess m_proc;
    QString m_base;
};

} // namespace testsupport
