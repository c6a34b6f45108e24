/*
 * Checks a company's money against the server fixture's database. open() sets the balance and
 * records three things: the opening balance, the ledger total and the withdrawals already
 * submitted. expectHold() compares the current state with that record, so open() must run first;
 * otherwise the opening values are default Money and no withdrawal is excluded.
 */
#include "tests/support/CompanyBooks.h"

#include "server/Store.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace testsupport {

using namespace Qt::StringLiterals;

CompanyBooks::CompanyBooks(ServerFixture& srv, QString corp) : m_srv(srv), m_corp(std::move(corp)) {}

Money CompanyBooks::money(const QString& sql, const QVariantList& values)
{
    // When moneyFromSql gives no value, the amount counts as zero Money.
    return server::moneyFromSql(m_srv.scalar(sql, values)).value_or(Money());
}

Money CompanyBooks::balance()
{
    return money(u"SELECT BlcMny FROM OCBL WHERE CorpGUID = ?"_s, {m_corp});
}

Money CompanyBooks::ledger()
{
    // COALESCE turns an empty ledger into 0 rather than NULL. Credits of 500 and debits of 200
    // give 300.
    return money(u"SELECT COALESCE(SUM(Credits), 0) FROM BCPL12 WHERE CorpGUID = ?"_s, {m_corp})
           - money(u"SELECT COALESCE(SUM(Debits), 0) FROM BCPL12 WHERE CorpGUID = ?"_s, {m_corp});
}

void CompanyBooks::open(Money opening)
{
    m_srv.exec(u"UPDATE OCBL SET BlcMny = ? WHERE CorpGUID = ?"_s, {server::moneyToSql(opening), m_corp});
    m_openingBalance = opening;
    // The UPDATE touches only OCBL, so this ledger total is the one that stood at the opening.
    m_openingLedger = ledger();
    m_submittedBefore = submitted();
}

QStringList CompanyBooks::submitted()
{
    // State 0 and beyond: submitted (awaiting, paid, rejected); -1: stored, not yet submitted.
    QSqlQuery q(m_srv.db());
    q.prepare(u"SELECT DocEntry FROM BCPL14 WHERE CorpID = ? AND State >= 0"_s);
    q.addBindValue(m_corp);
    QStringList ids;
    // A failed query yields an empty list, so expectHold would then check every submitted
    // withdrawal.
    if (q.exec())
        while (q.next())
            ids << q.value(0).toString();
    return ids;
}

void CompanyBooks::expectHold()
{
    EXPECT_GE(balance(), Money());
    // Comparing strings makes a failure print readable amounts. For example, an opening of 1000
    // and a balance of 700 must match a ledger that fell by 300.
    EXPECT_EQ((balance() - m_openingBalance).toString(), (ledger() - m_openingLedger).toString());
    QSqlQuery q(m_srv.db());
    // A withdrawal's ledger rows: the company's rows linked to the application.
    const QString rows = u"FROM BCPL12 l WHERE l.CorpGUID = w.CorpID AND l.LnkDocKd = 'BCPL8' "_s
                         u"AND l.LnkDocID = w.DocEntry AND l.EventKind = '提现'"_s;
    q.prepare(u"SELECT w.DocEntry, w.ApplyMoney, (SELECT COUNT(*) "_s + rows + u"), (SELECT MIN(l.Debits) "_s + rows
              + u") FROM BCPL14 w WHERE w.CorpID = ? AND w.State >= 0"_s);
    q.addBindValue(m_corp);
    // ASSERT_TRUE returns from this function on failure, so the loop below is skipped.
    ASSERT_TRUE(q.exec());
    while (q.next()) {
        if (m_submittedBefore.contains(q.value(0).toString()))
            continue;
        const std::string id = q.value(0).toString().toStdString();
        // With exactly one row, MIN(l.Debits) is that row's debit, which the next check compares
        // with the applied amount.
        EXPECT_EQ(q.value(2).toInt(), 1) << "ledger rows of withdrawal " << id;
        EXPECT_EQ(server::moneyFromSql(q.value(1)).value_or(Money()).toString(),
                  server::moneyFromSql(q.value(3)).value_or(Money()).toString())
            << "withdrawal " << id << " applies for another amount than left the balance";
    }
}

} // namespace testsupport
