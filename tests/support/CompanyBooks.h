#pragma once
// A company's books as a race test checks them after many writes at once: the balance is the opening balance
// plus what the ledger moved since and never below zero, and every submitted withdrawal took out of the balance
// exactly what it applies for, in one ledger row.
//
//     testsupport::CompanyBooks books(srv, corp);
//     books.open(Money::fromInteger(1000));
//     … the race …
//     books.expectHold();

#include "platform/core/Money.h"
#include "tests/support/ServerFixture.h"

namespace testsupport {

class CompanyBooks {
public:
    CompanyBooks(ServerFixture& srv, QString corp);

    Money balance();
    // Money in less money out over the company's whole ledger.
    Money ledger();
    // Sets the balance and takes it as the opening of the books.
    void open(Money opening);
    Money openingBalance() const { return m_openingBalance; }
    // The balance and the ledger agree since the opening, the balance is not below zero, and no submitted
    // withdrawal submitted since the opening differs from its ledger row (a failed expectation for each fault).
    void expectHold();

private:
    Money money(const QString& sql, const QVariantList& values);
    QStringList submitted();

    ServerFixture& m_srv;
    QString m_corp;
    Money m_openingBalance;
    Money m_openingLedger;
    QStringList m_submittedBefore;
};

} // namespace testsupport
