#pragma once
// The demo workshop's money as the tests of payments, cancellations and solutions check it on the real server
// (both databases): its balance against the opening balance and the ledger, and each order's payment columns
// against the money that moved for it. A test derives from WorkshopBooksTest (parameterised by the database) and
// runs on ORVANE_ON_BOTH_DATABASES.
//
//     open(Money::fromInteger(1000));
//     const QString order = orderAwaitingSolution(Money::fromInteger(210), Money::fromInteger(30));
//     … pay, accept, cancel …
//     expectOrderBacked(order);
//     expectBooksHold();

#include "platform/core/Money.h"
#include "server/areas/BalanceMoves.h"
#include "tests/support/CompanyBooks.h"
#include "tests/support/DemoAdminTest.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/RaceClients.h"
#include "tests/support/ServerFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace testsupport {

class WorkshopBooksTest : public DemoAdminTest {
protected:
    Money money(const QString& sql, const QVariantList& values = {});
    Money balance() { return books.balance(); }
    // Money in less money out over the company's whole ledger.
    Money ledger() { return books.ledger(); }
    // Sets the balance and takes it as the opening of the books the test checks.
    void open(Money opening) { books.open(opening); }
    // The balance is the opening balance plus what the ledger moved since, and never below zero; every submitted
    // withdrawal took out exactly what it applies for.
    void expectBooksHold() { books.expectHold(); }

    // What was paid for an order and the orders it replaced, and is still with them: money out of the balance
    // less money given back (ledger rows linked to the orders) and their confirmed online payment records.
    Money paidFor(const QString& order);
    // A live order's payment columns are what was paid for it (paidFor), never beyond its amount: paid in full
    // and owing nothing when it says it is paid, otherwise owing the rest; a cancelled order holds nothing any
    // more, and says so in its payment columns. An order that another replaced is checked through that one.
    void expectOrderBacked(const QString& order);

    // A pending order of the workshop with one line of `amount`, for which the platform proposes one line of
    // `proposed` (the buyer has yet to accept it). With a deduction, the checkout took it from the balance.
    QString orderAwaitingSolution(Money amount, Money proposed, Money deduction = Money());
    // A confirmed order of the workshop whose stock cannot be prepared (its card offers "取消订单"), with `lines`
    // confirmed lines of `price` each: the order's id, then its lines' ids.
    QStringList orderWithStockProblem(int lines, Money price);
    // The parameter lines of the requests the tests send about an order.
    static QStringList acceptLines(const QString& order);
    static QStringList cancelLines(const QString& order);
    static QStringList balancePaymentLines(const QString& order);
    static QStringList recordLines(const QString& order, const QString& record);
    // A recharge record of `amount` under the id `record`.
    static QStringList rechargeLines(const QString& record, const QString& amount);
    // The order made from the accepted solution of `order`; empty while none was accepted.
    QString madeFrom(const QString& order);

    // A call of a business under the session, to the server at `base` (this one's when empty).
    RaceCall business(const QString& name, const QStringList& lines, const QString& base = {},
                      const QString& requestId = {});
    // The same under another session (another company's user).
    RaceCall businessOf(const QString& sessionKey, const QString& name, const QStringList& lines,
                        const QString& base = {}, const QString& requestId = {});
    // The confirmation of an online payment record on the demo payment page of this server.
    RaceCall confirmation(const QString& record);
    // One call, its answer as answerText() gives it.
    QString send(const RaceCall& call);
    static QStringList texts(const std::vector<RawResult>& answers);

    // The balance, the ledger and the withdrawals, checked as every race test checks them.
    CompanyBooks books{srv, demo::kCorpGuid};

    // A live order of the workshop in the state `pchStats`, as the pattern order is but for its amounts (it owes its
    // amount less the deduction; the deduction is not taken from the balance here); a line of it, of one piece at
    // `price`, in the state `pchStats` ("" for its order's).
    QString insertOrder(Money amount, Money deduction, const QString& pchStats, int isAbnormal = 0);
    QString insertLine(const QString& order, int serial, Money price, const QString& pchStats);
    // Takes the deduction of `order` from the balance as its checkout does: through the balance move, with its
    // ledger row.
    void deductAtCheckout(const QString& order, Money deduction);
    // Moves the workshop's balance as the server (or the platform's staff) does, through the balance move with its
    // ledger row: the move of the kind `once` for the document `linkId`, which must apply.
    void moveWorkshopBalance(const QString& once, server::balance::Direction direction, Money amount,
                             const QString& eventKind, const QString& linkKind, const QString& linkId);
};

}  // namespace testsupport
