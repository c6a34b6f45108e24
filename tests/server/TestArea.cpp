/*
 * Registers a document table owned by companies, TDOC, with DocEntry as its key and CorpGUID as
 * its company column, together with its UpdateData allow-list and several GetData businesses.
 * Those businesses list, read, write or echo, and each one takes the company from the session
 * rather than from the call's parameters. The tests hand this function to the server options
 * before the server starts, so these businesses sit beside the server's own.
 */
#include "TestArea.h"

#include "server/ReplyTables.h"
#include "platform/core/RightIds.h"
#include "server/Store.h"

namespace servertest {

using namespace Qt::StringLiterals;

void registerTestArea(server::Registry& r)
{
    // DocNum's length of 20 is the limit the UpdateData checks enforce: a 21-character DocNum is
    // refused.
    r.addTable({u"TDOC"_s,
                {{u"DocEntry"_s, FieldType::Guid, 36},
                 {u"CorpGUID"_s, FieldType::Guid, 36},
                 {u"DocNum"_s, FieldType::String, 20},
                 {u"Qty"_s, FieldType::Integer, 0},
                 {u"Amount"_s, FieldType::Currency, 0},
                 {u"Remark"_s, FieldType::Memo, 0},
                 {u"Secret"_s, FieldType::String, 50}},
                u"DocEntry"_s,
                u"CorpGUID"_s,
                {}});
    // Secret is not on the list, so a change log that writes it is refused. ShowName is no TDOC
    // column; when it travels in a change log it is dropped instead of refused.
    r.allowUpdate(u"TDOC"_s, u"DocEntry"_s, {u"DocNum"_s, u"Qty"_s, u"Amount"_s, u"Remark"_s}, {u"ShowName"_s});

    // DataAction 1 returns every row of the caller's company, ordered by DocNum.
    r.addBusiness(u"TestDocs"_s, 1, [](server::CallContext& c) {
        QSqlQuery q = server::exec(c.db,
                                   u"SELECT DocEntry, DocNum, Qty, Amount, Remark FROM TDOC WHERE CorpGUID = ? "
                                   u"ORDER BY DocNum"_s,
                                   {c.session.corpGuid});
        return server::okReply({server::tableFromQuery(q, c.registry, u"TDOC")});
    });
    r.addBusiness(u"TestDocs"_s, 2, [](server::CallContext& c) {
        // The company comes from the session: another company's id finds nothing.
        QSqlQuery q = server::exec(c.db, u"SELECT DocEntry, DocNum FROM TDOC WHERE DocEntry = ? AND CorpGUID = ?"_s,
                                   {c.params.value(u"DocEntry"), c.session.corpGuid});
        rpc::Table t = server::tableFromQuery(q, c.registry, u"TDOC");
        // A DocEntry of another company also ends here, with the same message as a key that does
        // not exist.
        if (t.rows.isEmpty())
            return server::failReply(u"单据不存在。"_s);
        return server::okReply({t});
    });
    // This action does nothing itself, so a test of it sees only the purchase-right check.
    r.addBusiness(
        u"TestDocs"_s, 3, [](server::CallContext&) { return server::okReply(); }, rights::purchase);
    // A write with a large answer: a row of the caller's, and the answer repeats its remark `Times` times.
    r.addBusiness(u"TestBigWrite"_s, server::Registry::AnyAction, [](server::CallContext& c) {
        server::WriteTransaction tx(c.db);
        server::exec(c.db, u"INSERT INTO TDOC (DocEntry, CorpGUID, DocNum, Remark) VALUES (?, ?, 'BIG', ?)"_s,
                     {c.params.value(u"DocEntry"), c.session.corpGuid, c.params.value(u"Remark")});
        tx.commit();
        rpc::Table t;
        t.fields = {{u"Remark"_s, FieldType::Memo, 0}};
        // The remark is repeated Times times: Remark=0123456789 with Times=1000 gives a
        // 10000-character answer.
        t.rows.append({rpc::Value(c.params.value(u"Remark").repeated(c.params.value(u"Times").toInt()))});
        rpc::Record answer = server::okReply({t});
        // Message is set beside Result, so an answer cut down to the outcome alone still carries
        // it.
        answer.set(u"Message"_s, u"已保存"_s);
        return answer;
    });
    r.addBusiness(u"TestEcho"_s, server::Registry::AnyAction, [](server::CallContext& c) {
        rpc::Table t;
        t.fields = {{u"Key"_s, FieldType::String, 50}, {u"Value"_s, FieldType::Memo, 0}};
        // Each parameter line becomes one row of key and value.
        for (const auto& [k, v] : c.params.lines())
            t.rows.append({rpc::Value(k), rpc::Value(v)});
        return server::okReply({t});
    });
}

} // namespace servertest
