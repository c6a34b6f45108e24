#pragma once
// The dashboard's all-time figures as running totals: two small tables per company that the database itself keeps
// in step with every write of the order lines, orders, quotations and enquiry parts (triggers; on PostgreSQL a write
// logs what it gives and the next read adds the log up), so that reading the figures reads a few rows instead of
// every line a company ever had.

#include "platform/core/Money.h"

#include <QSqlDatabase>
#include <QString>

namespace server {

class Registry;

struct DashboardTotals {
    Money amount;       // every purchased part
    qint64 owners = 0;  // the owners parts were purchased for
    qint64 quoted = 0;  // live enquiry parts with a quotation
    qint64 dealt = 0;   // of them, those purchased
};

// The totals' tables, their triggers and their fill from the documents a database already holds, made again at
// start (or when a call meets them gone) where any of it is missing (when the tables they follow are part of this
// server).
void registerDashboardTotals(Registry& r);

// The totals of one company, as the triggers keep them (on PostgreSQL, what the writes since the last read logged is
// folded into them first).
DashboardTotals dashboardTotals(QSqlDatabase db, const QString& corp);

// On PostgreSQL, adds what the writes logged to the totals (nothing on SQLite, whose triggers add it at once).
// Returns the rows of the totals it added to.
qint64 foldDashboardTotals(QSqlDatabase db);

}  // namespace server
