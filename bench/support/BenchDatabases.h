#pragma once
// The options of a benchmark run on both databases (--smoke, --sqlite-only, --postgres-only, --runs N) and its run
// on each database asked for: PostgreSQL on the test support's private cluster, skipped (saying why) when that does
// not start.

#include "tests/support/PostgresCluster.h"
#include "tests/support/ServerFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace bench {

struct DatabaseRuns {
    bool smoke = false;
    bool sqlite = true;
    bool postgres = true;
    int runs = 1;

    // Takes argv[i] (and the value after it) when it is one of these options.
    bool take(int argc, char** argv, int& i)
    {
        if (!std::strcmp(argv[i], "--smoke"))
            smoke = true;
        else if (!std::strcmp(argv[i], "--sqlite-only"))
            postgres = false;
        else if (!std::strcmp(argv[i], "--postgres-only"))
            sqlite = false;
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            return false;
        return true;
    }

    void onEach(const std::function<void(testsupport::Database)>& bench) const
    {
        if (sqlite)
            bench(testsupport::Database::SQLite);
        if (!postgres)
            return;
        QString why;
        if (!testsupport::PostgresCluster::instance(&why))
            std::printf("\nPostgreSQL skipped: %s\n", qPrintable(why));
        else
            bench(testsupport::Database::PostgreSQL);
    }
};

}  // namespace bench
