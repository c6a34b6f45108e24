#pragma once
// The scale benchmark's --explain: the statements that some of the client's calls make the server run, each timed
// again alone and printed with its plan.

namespace testsupport {
class ServerFixture;
}

namespace scalebench {

// Every statement with values that the details of the lists' first page, the chat's counts and last pages, the
// vehicle register's first and last pages and the dashboard run on `srv`, with its time and its plan as the database
// ran it (PostgreSQL: EXPLAIN ANALYZE, and for the details, which the server plans once for any values, that plan
// too; SQLite: EXPLAIN QUERY PLAN).
void explainSize(testsupport::ServerFixture& srv);

} // namespace scalebench
