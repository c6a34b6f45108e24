#pragma once
// A private PostgreSQL cluster for the tests of one test program: made from an initdb template (made once per
// build folder), started with pg_ctl on a Unix socket in a temporary folder, TCP switched off, and stopped when
// the program ends (a watchdog stops it too if the program dies). Run as root, the cluster runs as "nobody":
// PostgreSQL refuses to run as root.
//
//     const QString location = testsupport::PostgresCluster::instance().newDatabase(&error);
//     server::Store store(location);   // "host=/tmp/… port=… dbname=t3 user=qfl"

#include <QString>

#include <memory>

namespace testsupport {

class PostgresCluster {
public:
    // The cluster of this process, started on first use; nullptr with the reason when PostgreSQL is missing or
    // does not start.
    static PostgresCluster* instance(QString* error = nullptr);
    ~PostgresCluster();

    // A new empty database; its connection text for the server's --db, or empty with the reason. Given the
    // connection text of a database of the cluster, the new one is a copy of it (nothing may be connected to it).
    QString newDatabase(QString* error, const QString& copyOf = {});
    // The connection text of an existing database of the cluster.
    QString location(const QString& database) const;
    QString socketDir() const { return m_dir; }

    // Stops the database server as an outage would (open connections are ended), and starts it again: the tests
    // of a server that must live through its database going away.
    bool stopServer(QString* error = nullptr);
    bool startServer(QString* error = nullptr);

private:
    PostgresCluster() = default;
    bool start(QString* error);

    QString m_dir;      // temporary folder: data/, the socket, the log
    QString m_binDir;
    QString m_runAs;    // user to run the cluster as ("" = the current one)
    int m_counter = 0;
    bool m_running = false;
};

} // namespace testsupport
