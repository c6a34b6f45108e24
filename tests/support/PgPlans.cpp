/*
 * Turns statements with "?" placeholders into SQL: withLiterals inlines the values as literals,
 * while genericPlan numbers the placeholders $1, $2…, prepares the statement under a forced
 * generic plan, explains executing it with the literal values, then deallocates it and sets custom
 * plans back.
 */
#include "tests/support/PgPlans.h"

#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace testsupport {

using namespace Qt::StringLiterals;

namespace {

// `sql` with its n-th "?" outside quotes (from 0) replaced by `with(n)`.
QString replacePlaceholders(const QString& sql, const std::function<QString(qsizetype)>& with)
{
    QString out;
    qsizetype next = 0;
    bool quoted = false;
    // Each quote flips the quoted state, so a doubled '' inside a string flips twice and stays
    // quoted; a "?" inside a string is kept.
    for (QChar ch : sql) {
        if (ch == u'\'')
            quoted = !quoted;
        out += ch == u'?' && !quoted ? with(next++) : QString(ch);
    }
    return out;
}

QString literal(const QVariant& v)
{
    if (v.isNull())
        return u"NULL"_s;
    if (v.typeId() == QMetaType::QString)
        return u'\'' + v.toString().replace(u"'"_s, u"''"_s) + u'\'';
    return v.toString();
}

} // namespace

QString withLiterals(const QString& sql, const QVariantList& values)
{
    return replacePlaceholders(sql, [&values](qsizetype n) -> QString {
        // Placeholders beyond the values stay "?": with two values and three "?", the third is
        // left as it is.
        return n < values.size() ? literal(values[n]) : u"?"_s;
    });
}

QStringList genericPlan(QSqlDatabase db, const QString& sql, const QVariantList& values, const QString& options,
                        QString* error)
{
    const QString numbered =
        replacePlaceholders(sql, [](qsizetype n) -> QString { return u'$' + QString::number(n + 1); });
    QStringList literals;
    for (const QVariant& v : values)
        literals << literal(v);
    QStringList plan;
    QSqlQuery q(db);
    // The chain stops at the first failed statement, whose error q then holds.
    const bool ok = q.exec(u"SET plan_cache_mode = force_generic_plan"_s)
                    && q.exec(u"PREPARE plan_of_any_values AS "_s + numbered)
                    && q.exec(u"EXPLAIN "_s + (options.isEmpty() ? QString() : options + u' ')
                              + u"EXECUTE plan_of_any_values"_s
                              + (literals.isEmpty() ? QString() : u"("_s + literals.join(u", "_s) + u")"_s));
    if (!ok && error)
        *error = q.lastError().text();
    while (ok && q.next())
        plan << q.value(0).toString();
    // These run whether or not the chain succeeded, so a later call can prepare the same name
    // again.
    QSqlQuery(db).exec(u"DEALLOCATE plan_of_any_values"_s);
    QSqlQuery(db).exec(u"SET plan_cache_mode = force_custom_plan"_s);
    return plan;
}

} // namespace testsupport
