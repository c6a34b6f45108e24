#pragma once
// The dashboard's all-time figures two ways: as the server shows them (GetDataForMainUI 0), and recomputed over every
// line, order, quotation and enquiry part of a company by the full-pass statements the dashboard ran before the
// database kept them as running totals. The tests of the totals hold the first to the second.

#include "platform/core/Money.h"
#include "platform/core/Vocabulary.h"
#include "tests/support/ServerFixture.h"

#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <string>

namespace dashboardtest {

using namespace Qt::StringLiterals;

struct AllTime {
    Money amount;        // TotalMoney
    qint64 owners = 0;   // InCarCom
    qint64 quoted = 0;   // TotalPri
    qint64 dealt = 0;    // TotalPart

    bool operator==(const AllTime&) const = default;
    std::string text() const
    {
        return "TotalMoney " + amount.toString().toStdString() + ", InCarCom " + std::to_string(owners)
               + ", TotalPri " + std::to_string(quoted) + ", TotalPart " + std::to_string(dealt);
    }
};

inline QSqlQuery referenceQuery(testsupport::ServerFixture& srv, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(srv.db());
    EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant& v : values)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    EXPECT_TRUE(q.next());
    return q;
}

// The purchased lines of a company (l: the line, o: its order) and their values.
inline QString referencePurchasedLines(const QString& columns)
{
    return u"SELECT "_s + columns
           + u" FROM POR1 l JOIN OPOR o ON o.CorpGUID = l.CorpGUID AND o.DocEntry = l.DocEntry WHERE l.CorpGUID = ? "
             u"AND (o.Status IS NULL OR o.Status <> ?) AND (l.Status IS NULL OR l.Status <> ?) "
             u"AND COALESCE(NULLIF(l.PchStats, ''), o.PchStats, '') <> ?"_s;
}

inline AllTime recomputed(testsupport::ServerFixture& srv, const QString& corp)
{
    using namespace domain::codes;
    const QVariantList purchased{corp, recVoided, recVoided, pstCancelled};
    AllTime out;
    // Every purchased part's amount, per owner, and the owners other than none.
    QSqlQuery all = referenceQuery(
        srv,
        u"SELECT CAST(SUM(w.mall) AS BIGINT), SUM(CASE WHEN w.owner <> '' THEN 1 ELSE 0 END) FROM ("_s
            + referencePurchasedLines(u"l.KQOwnID AS owner, SUM(l.LineTotal) AS mall"_s) + u" GROUP BY l.KQOwnID) w"_s,
        purchased);
    out.amount = Money::fromUnits(all.value(0).toLongLong());
    out.owners = all.value(1).toLongLong();
    // The enquiry parts that received a quotation, and of them those purchased.
    QSqlQuery parts = referenceQuery(
        srv,
        u"SELECT COUNT(*), COALESCE(SUM(CASE WHEN b.part IS NULL THEN 0 ELSE 1 END), 0) FROM "
        u"(SELECT q.DocEntry AS part FROM OIPQ q WHERE q.CorpGUID = ? GROUP BY q.DocEntry) a "
        u"JOIN OIPD p ON p.DocEntry = a.part AND p.CorpGUID = ? AND (p.Status IS NULL OR p.Status NOT IN (?, ?)) "
        u"LEFT JOIN ("_s
            + referencePurchasedLines(u"l.InqPartID AS part"_s) + u" GROUP BY l.InqPartID) b ON b.part = a.part"_s,
        QVariantList{corp, corp, recVoided, recDeleted} + purchased);
    out.quoted = parts.value(0).toLongLong();
    out.dealt = parts.value(1).toLongLong();
    return out;
}

inline AllTime shown(testsupport::ServerFixture& srv, const QString& sessionKey)
{
    const rpc::Reply r =
        srv.getData(u"GetDataForMainUI"_s, {u"DataAction=0"_s, u"ResultDataset=1"_s, u"VersionCode=KH"_s}, sessionKey);
    EXPECT_FALSE(r.isError());
    const rpc::Table t = testsupport::ServerFixture::dataset(r.result.record(), 0);
    EXPECT_EQ(t.rows.size(), 1);
    const auto cell = [&](QStringView field) -> rpc::Value {
        const qsizetype c = t.fieldIndex(field);
        EXPECT_GE(c, 0) << field.toString().toStdString();
        return c < 0 || t.rows.isEmpty() ? rpc::Value() : t.rows[0][c];
    };
    AllTime out;
    const rpc::Value money = cell(u"TotalMoney");
    EXPECT_TRUE(money.isCurrency());
    out.amount = money.isCurrency() ? money.currency() : Money();
    out.owners = cell(u"InCarCom").toText().toLongLong();
    out.quoted = cell(u"TotalPri").toText().toLongLong();
    out.dealt = cell(u"TotalPart").toText().toLongLong();
    return out;
}

}  // namespace dashboardtest
