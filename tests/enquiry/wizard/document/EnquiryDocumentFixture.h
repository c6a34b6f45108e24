/*
 * Starts a logged-in client against the server with its demo data and builds EnquiryDocument
 * objects the way the wizard does: new (taAppend), or on a saved enquiry (taEdit), optionally as a
 * copy. Helpers write display lines and configuration rows straight into the document's display
 * tables and build the draft or submission request. Others read back what the server received:
 * GetData calls filtered by business name and DataAction, UpdateData calls with their tables, and
 * stored rows by direct query. savedDraft chains these, then clears the recorded calls and
 * messages so a test sees only its own traffic.
 */
#pragma once
// The enquiry document against the real server with the demo data: a logged-in client, a document made the way
// the wizard makes it, display lines and configuration rows added the way the part page adds them, and what the
// server received and stored.

#include "enquiry/wizard/EnquiryDocument.h"
#include "platform/core/Guid.h"
#include "platform/core/MemTable.h"
#include "platform/core/ParamText.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/ClientFixture.h"
#include "platform/core/Vocabulary.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace enquirydoc {

using namespace Qt::StringLiterals;

inline const QString kVehicle = u"CD000000-0000-4000-8000-000000000001"_s;  // 王先生的车, a library model
inline const QString kModel = u"CA000000-0000-4000-8000-000000000201"_s;
inline const QString kVin = u"LFV2A21K8E3052817"_s;
inline QString cataloguePart(int n)
{
    // Pads n with zeros to fill the last 12-digit group, e.g. 3 ends in 000000000003, so each
    // number always gives the same part id.
    return u"9A4F0C2D-6B1E-4F70-8D3A-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Demo mode is set before start() so the server comes up with the data the constants above
        // refer to.
        client.srv.options().demo = true;
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
    }

    // A document for a new enquiry of the demo vehicle, loaded.
    std::unique_ptr<EnquiryDocument> newDocument()
    {
        // The document receives the client's context; the client is a fixture member and outlives
        // every document built here.
        auto doc = std::make_unique<EnquiryDocument>(client.context);
        doc->setDialog(&wizard);
        doc->TableAction = taAppend;
        // Fresh ids for the enquiry and its chat make each call an independent new enquiry.
        doc->EInquiryDocEntry = guid::newGuidString();
        doc->EChatGUID = guid::newGuidString();
        doc->KQOwnID = kVehicle;
        doc->CarTpOrg = 0;
        doc->CarID = kModel;
        doc->VIN = kVin;
        // EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function that
        // returns a value; a failed load still returns the document.
        EXPECT_TRUE(doc->GetInquiryDocuments());
        return doc;
    }

    // A document on a saved enquiry (taEdit), loaded; for a copy the source is `id`.
    std::unique_ptr<EnquiryDocument> savedDocument(const QString& id, bool copy = false)
    {
        auto doc = std::make_unique<EnquiryDocument>(client.context);
        doc->setDialog(&wizard);
        doc->TableAction = taEdit;
        doc->EInquiryDocEntry = id;
        // For a copy, EInquiryDocEntry stays the source to load from, while the new id, chat id
        // and VIN are what the copy is saved under.
        doc->IsCopyDoc = copy;
        if (copy) {
            doc->EInquiryDocEntryNew = guid::newGuidString();
            doc->EChatGUID = guid::newGuidString();
            doc->VIN = kVin;
        }
        EXPECT_TRUE(doc->GetInquiryDocuments());
        return doc;
    }

    // A display line as the part page adds it; its id.
    QString addLine(EnquiryDocument& doc, int part, int num = 1, const QString& remark = {})
    {
        // Writes the display table directly, bypassing the page, so every field the save reads
        // must be set here.
        MemTable& show = *doc.kbmtblInquiryPartShow;
        const QString id = guid::newGuidString();
        // FMaxSerialNo is raised first and then used, so on a new document lines get 1, 2, 3 in
        // the order they are added; on a saved one they continue after the loaded maximum.
        doc.FMaxSerialNo += 1;
        show.append();
        show.setValue(u"DocEntry", id);
        show.setValue(u"SerialNo", doc.FMaxSerialNo);
        show.setValue(u"KQPartID", cataloguePart(part));
        show.setValue(u"Name", QString(u"配件"_s + QString::number(part)));
        show.setValue(u"Num", num);
        show.setValue(u"CstPartNO", QString());
        show.setValue(u"Remark", remark);
        show.setValue(u"CstQlt", enquirywizard::codes::pqNew);
        show.setValue(u"PartType", 0);
        show.setValue(u"Status", domain::codes::recLive);  // recLive
        // ObjectID starts equal to the line's own id.
        show.setValue(u"ObjectID", id);
        EXPECT_TRUE(show.post());
        // Sets the flag the part page sets after changing lines.
        doc.FbPNoteSave = true;
        return id;
    }

    // Adds one configuration row with a fixed name and value and fresh ids to line lineId; returns
    // the row's DatarowID.
    QString addConfig(EnquiryDocument& doc, const QString& lineId, int order)
    {
        MemTable& show = *doc.kbmtblInquiryConfigShow;
        const QString id = guid::newGuidString();
        show.append();
        show.setValue(u"DocEntry", lineId);
        show.setValue(u"DatarowID", id);
        show.setValue(u"name", u"规格"_s);
        show.setValue(u"value", u"左"_s);
        show.setValue(u"ConfigID", guid::newGuidString());
        show.setValue(u"CfgValueID", guid::newGuidString());
        show.setValue(u"ShowOrder", order);
        EXPECT_TRUE(show.post());
        return id;
    }

    EnquiryDocument::SaveRequest draft() const
    {
        EnquiryDocument::SaveRequest r;
        // The remark carries leading and trailing spaces so a test can check that the stored
        // remark is trimmed.
        r.Remark = u"  尽快报价  "_s;
        r.Linkman = u"王工"_s;
        r.LinkPhone = u"13912345678"_s;
        r.IsSendMsg = true;
        r.BillType = enquirywizard::codes::invNone;
        return r;
    }
    EnquiryDocument::SaveRequest submission() const
    {
        // A submission differs from a draft only in the submit flag.
        EnquiryDocument::SaveRequest r = draft();
        r.submit = true;
        return r;
    }

    // A saved draft with two lines (the second with one configuration row); its id and line ids.
    struct Saved {
        QString id;
        QStringList lines;
        QString configRow;
    };
    Saved savedDraft()
    {
        auto doc = newDocument();
        // The two lines get serial numbers 1 and 2; the second has quantity 2 and, on the next
        // line, the configuration row.
        Saved s{doc->EInquiryDocEntry, {addLine(*doc, 1), addLine(*doc, 2, 2)}, {}};
        s.configRow = addConfig(*doc, s.lines[1], 1);
        EXPECT_TRUE(doc->save(draft()).ok);
        // Calls and messages from building the draft are dropped so assertions see only what
        // follows.
        client.srv.faults().clearCalls();
        client.ui.clear();
        return s;
    }

    // ---- what crossed the wire ------------------------------------------------------------------------------
    QList<ParamText> enquiryCalls(int dataAction)
    {
        // Enquiry loads and follow-up requests are told apart only by their DataAction.
        return businessCalls(u"GetInquiryDocumentsNew"_s, dataAction);
    }
    // Only GetData calls for the given business name count; their Params text is parsed and
    // matched on DataAction as decimal text, so 10 matches DataAction=10.
    QList<ParamText> businessCalls(const QString& business, int dataAction)
    {
        QList<ParamText> found;
        for (const server::ReceivedCall& c : client.srv.faults().calls()) {
            if (c.method != u"GetData" || c.params.text(u"BusinessName") != business)
                continue;
            const ParamText p = ParamText::fromText(c.params.text(u"Params"));
            if (p.value(u"DataAction") == QString::number(dataAction))
                found << p;
        }
        return found;
    }
    QList<rpc::Record> updateDataCalls()
    {
        QList<rpc::Record> found;
        for (const server::ReceivedCall& c : client.srv.faults().calls())
            if (c.method == u"UpdateData")
                found << c.params;
        return found;
    }
    // Reads TableName0/KeyField0 up to index UpdateCount-1 and joins each pair with a slash; for
    // UpdateCount 2 that gives two entries such as OIDD/DocEntry.
    static QStringList tablesOf(const rpc::Record& call)
    {
        QStringList names;
        for (qint64 i = 0; i < call.find(u"UpdateCount")->toInteger(); ++i)
            names << call.text(QString(u"TableName"_s + QString::number(i))) + u'/'
                         + call.text(QString(u"KeyField"_s + QString::number(i)));
        return names;
    }

    // Runs a query with positional parameters on the server's store and returns its single value.
    QVariant stored(const QString& sql, const QVariantList& values) { return client.srv.scalar(sql, values); }
    int count(const QString& table, const QString& where, const QVariantList& values)
    {
        return client.srv.count(table, where, values);
    }

    testsupport::LoggedInClient client;
    QWidget wizard;  // the window the document's messages are shown over
};

}  // namespace enquirydoc
