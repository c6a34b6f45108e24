// Loading, saving and submitting an enquiry through the document against the real server: what is sent, in
// which order, and what the server stores; copies; and saves that fail or lose their answer.

#include "EnquiryDocumentFixture.h"

#include "remote/kqPublic.Remote.Access.h"
#include "platform/core/Vocabulary.h"

using namespace Qt::StringLiterals;
using namespace enquirydoc;
namespace codes = enquirywizard::codes;

namespace {

const QString& kRecLive = domain::codes::recLive;

TEST_F(DocumentTest, NewEnquiryLoadsEmptyTablesWithTheirColumns)
{
    auto doc = newDocument();
    // A new document loads with one call of DataAction 1 that carries no DocEntry, unlike the load
    // of a saved enquiry further down.
    ASSERT_EQ(enquiryCalls(1).size(), 1);
    EXPECT_EQ(enquiryCalls(1).first().text(), u"DataAction=1\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(doc->kbmtblInquiryDocument->recordCount(), 0);
    for (const char16_t* f : {u"DocEntry", u"ChatGUID", u"lever", u"InqStats", u"MaxSrlNo", u"CarType", u"CorpID",
                              u"creMan", u"SalesMan", u"IsSendMsg", u"BlHisID", u"BillType"})
        EXPECT_TRUE(doc->kbmtblInquiryDocument->hasField(QStringView(f))) << QString::fromUtf16(f).toStdString();
    for (const char16_t* f : {u"InquiryID", u"SerialNo", u"CstQlt", u"PartType", u"CreMan"})
        EXPECT_TRUE(doc->kbmtblInquiryPart->hasField(QStringView(f)));
    for (const char16_t* f : {u"DatarowID", u"ConfigID", u"CfgValueID", u"ShowOrder", u"creMan"})
        EXPECT_TRUE(doc->kbmtblInquiryConfig->hasField(QStringView(f)));
    for (const char16_t* f : {u"Name", u"DocNum", u"ObjectID", u"Status"})
        EXPECT_TRUE(doc->kbmtblInquiryPartShow->hasField(QStringView(f)));
    for (const char16_t* f : {u"name", u"value", u"ConfigID"})
        EXPECT_TRUE(doc->kbmtblInquiryConfigShow->hasField(QStringView(f)));
    // A fresh new document has no serial numbers yet, no line-change flag and nothing pending to
    // send.
    EXPECT_EQ(doc->FMaxSerialNo, 0);
    EXPECT_FALSE(doc->FbPNoteSave);
    EXPECT_FALSE(doc->hasPendingChanges());
}

TEST_F(DocumentTest, NewDraftWithTwoLinesIsInsertedAndNumberedAsDraft)
{
    auto doc = newDocument();
    const QString id = doc->EInquiryDocEntry;
    addLine(*doc, 1);
    // The second line gets serial 2, quantity 3 and a remark.
    addLine(*doc, 2, 3, u"左前"_s);
    QList<int> progress;
    // The callback records each percentage the save reports, in order.
    const EnquiryDocument::SaveOutcome out = doc->save(draft(), [&](int p) { progress << p; });

    ASSERT_TRUE(out.ok) << client.ui.lastText().toStdString();
    EXPECT_EQ(out.status, codes::recDraft);
    EXPECT_EQ(doc->EInquiryStatus, codes::recDraft);
    // A new draft reports six steps; 90 appears twice, and the refusal test below arms its fault
    // at the first 90.
    EXPECT_EQ(progress, (QList<int>{10, 30, 40, 90, 90, 100}));

    const QList<rpc::Record> updates = updateDataCalls();
    ASSERT_EQ(updates.size(), 1);
    // Header and lines travel in a single UpdateData, header first; no configuration table is sent
    // because no configuration row was added.
    EXPECT_EQ(tablesOf(updates[0]), (QStringList{u"OIDD/DocEntry"_s, u"OIPD/DocEntry"_s}));

    // The header as written by the log, then numbered with the draft status.
    EXPECT_EQ(stored(u"SELECT Lever FROM OIDD WHERE DocEntry = ?"_s, {id}).toInt(), 2);
    EXPECT_EQ(stored(u"SELECT InqStats FROM OIDD WHERE DocEntry = ?"_s, {id}).toString(), codes::pstNotSubmitted);
    EXPECT_EQ(stored(u"SELECT Status FROM OIDD WHERE DocEntry = ?"_s, {id}).toString(), codes::recDraft);
    // MaxSrlNo equals the highest serial number of the two lines.
    EXPECT_EQ(stored(u"SELECT MaxSrlNo FROM OIDD WHERE DocEntry = ?"_s, {id}).toInt(), 2);
    // Stored trimmed, without the spaces that draft() puts around the remark.
    EXPECT_EQ(stored(u"SELECT Remark FROM OIDD WHERE DocEntry = ?"_s, {id}).toString(), u"尽快报价"_s);
    EXPECT_EQ(stored(u"SELECT IsSendMsg FROM OIDD WHERE DocEntry = ?"_s, {id}).toInt(), 1);
    EXPECT_EQ(stored(u"SELECT CreMan FROM OIDD WHERE DocEntry = ?"_s, {id}).toString(), client.remote->UserGUID());
    EXPECT_EQ(stored(u"SELECT SalesMan FROM OIDD WHERE DocEntry = ?"_s, {id}).toString(), client.remote->UserGUID());
    EXPECT_EQ(stored(u"SELECT KQOwnName FROM OIDD WHERE DocEntry = ?"_s, {id}).toString(), u"王先生的车"_s);
    // The document number is only assigned by the numbering call, so a non-empty XJ number shows
    // that numbering ran.
    EXPECT_TRUE(stored(u"SELECT DocNum FROM OIDD WHERE DocEntry = ?"_s, {id}).toString().startsWith(u"XJ"_s));
    EXPECT_EQ(count(u"OIPD"_s, u"InquiryID = ?"_s, {id}), 2);
    EXPECT_EQ(count(u"OIPD"_s, u"InquiryID = ? AND InqStats = ? AND Lever = 2"_s, {id, codes::pstNotSubmitted}), 2);
    // The quantity of serial 2 is the 3 passed to addLine.
    EXPECT_EQ(stored(u"SELECT Num FROM OIPD WHERE InquiryID = ? AND SerialNo = 2"_s, {id}).toInt(), 3);

    const QList<ParamText> numbering = enquiryCalls(10);
    ASSERT_EQ(numbering.size(), 1);
    EXPECT_EQ(numbering[0].value(u"InquiryDocEntry"), id);
    EXPECT_EQ(numbering[0].value(u"InquiryStatus"), codes::recDraft);
    // A draft is numbered, but neither released (DataAction 15) nor announced with a reminder.
    EXPECT_TRUE(enquiryCalls(15).isEmpty());
    EXPECT_TRUE(businessCalls(u"HWX_HintList"_s, 6).isEmpty());
    EXPECT_FALSE(doc->hasPendingChanges());
}

TEST_F(DocumentTest, SavedDraftLoadsItsLinesAndIsNeverNumberedAgain)
{
    const Saved s = savedDraft();
    auto doc = savedDocument(s.id);
    // Loading a saved enquiry sends DataAction 2 with its DocEntry.
    EXPECT_EQ(enquiryCalls(2).first().text(), u"DataAction=2\r\nDocEntry="_s + s.id + u"\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(doc->kbmtblInquiryPartShow->recordCount(), 2);
    EXPECT_EQ(doc->kbmtblInquiryConfigShow->recordCount(), 1);
    // FMaxSerialNo is restored from the saved lines, so the next addLine gets serial 3.
    EXPECT_EQ(doc->FMaxSerialNo, 2);
    EXPECT_EQ(doc->KQOwnID, kVehicle);
    EXPECT_EQ(doc->CarID, kModel);
    EXPECT_EQ(doc->VIN, kVin);

    // Nothing changed: no call, and success.
    client.srv.faults().clearCalls();
    EXPECT_TRUE(doc->save(draft()).ok);
    // Saving an unchanged document succeeds without any UpdateData.
    EXPECT_TRUE(updateDataCalls().isEmpty());

    addLine(*doc, 3);
    EXPECT_TRUE(doc->save(draft()).ok);
    const QList<rpc::Record> updates = updateDataCalls();
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(tablesOf(updates[0]), (QStringList{u"OIDD/DocEntry"_s, u"OIPD/DocEntry"_s}));
    // Already numbered when first saved, so no second numbering call is made.
    EXPECT_TRUE(enquiryCalls(10).isEmpty());
    EXPECT_EQ(count(u"OIPD"_s, u"InquiryID = ?"_s, {s.id}), 3);
    // The new line, serial 3, raises the stored maximum.
    EXPECT_EQ(stored(u"SELECT MaxSrlNo FROM OIDD WHERE DocEntry = ?"_s, {s.id}).toInt(), 3);
}

TEST_F(DocumentTest, SubmittingASavedDraftReleasesItAndRemindsWithoutNumbering)
{
    const Saved s = savedDraft();
    auto doc = savedDocument(s.id);
    client.srv.faults().clearCalls();
    // The first line is removed: it is sent deleted and not submitted, also in a submission.
    ASSERT_TRUE(doc->kbmtblInquiryPartShow->locate(u"DocEntry"_s, s.lines[0]));
    // The line is marked deleted through its Status rather than removed, so its row is still sent
    // and stored with the deleted status.
    doc->kbmtblInquiryPartShow->setValue(u"Status", codes::recDeleted);
    doc->kbmtblInquiryPartShow->post();

    const EnquiryDocument::SaveOutcome out = doc->save(submission());
    ASSERT_TRUE(out.ok) << client.ui.lastText().toStdString();
    EXPECT_EQ(out.status, kRecLive);
    EXPECT_EQ(stored(u"SELECT Status FROM OIDD WHERE DocEntry = ?"_s, {s.id}).toString(), kRecLive);
    // The submitted header becomes live and pending, and its completion date is filled in.
    EXPECT_EQ(stored(u"SELECT InqStats FROM OIDD WHERE DocEntry = ?"_s, {s.id}).toString(), codes::pstPending);
    EXPECT_EQ(stored(u"SELECT Status FROM OIPD WHERE DocEntry = ?"_s, {s.lines[0]}).toString(), codes::recDeleted);
    // The deleted line keeps its not-submitted state, while the kept line turns pending.
    EXPECT_EQ(stored(u"SELECT InqStats FROM OIPD WHERE DocEntry = ?"_s, {s.lines[0]}).toString(), codes::pstNotSubmitted);
    EXPECT_EQ(stored(u"SELECT InqStats FROM OIPD WHERE DocEntry = ?"_s, {s.lines[1]}).toString(), codes::pstPending);
    EXPECT_FALSE(stored(u"SELECT CmplDate FROM OIDD WHERE DocEntry = ?"_s, {s.id}).isNull());

    // Numbering happened at the first draft save, so the submission only releases and reminds.
    EXPECT_TRUE(enquiryCalls(10).isEmpty());
    const QList<ParamText> release = enquiryCalls(15);
    ASSERT_EQ(release.size(), 1);
    EXPECT_EQ(release[0].value(u"InquiryID"), s.id);
    const QList<ParamText> reminders = businessCalls(u"HWX_HintList"_s, 6);
    ASSERT_EQ(reminders.size(), 1);
    // The reminder names the enquiry as OrderID and carries the fixed caption, the company's short
    // name and the XJ hint user.
    EXPECT_EQ(reminders[0].value(u"HintCaption"), u"询价单提醒"_s);
    EXPECT_EQ(reminders[0].value(u"Content"), client.remote->CorpShortName() + u"向您提交了询价单,请尽快完成报价"_s);
    EXPECT_EQ(reminders[0].value(u"OrderID"), s.id);
    EXPECT_EQ(reminders[0].value(u"lever"), u"1"_s);
    EXPECT_EQ(reminders[0].value(u"HintUser"), u"XJ"_s);
    EXPECT_EQ(reminders[0].value(u"ordertype"), u"1"_s);

    // Once submitted, the server refuses any further change of the lines.
    auto again = savedDocument(s.id);
    // A second document on the submitted enquiry changes a quantity; the server refuses the save
    // and its message is shown over the wizard.
    ASSERT_TRUE(again->kbmtblInquiryPartShow->locate(u"DocEntry"_s, s.lines[1]));
    again->kbmtblInquiryPartShow->setValue(u"Num", 9);
    again->kbmtblInquiryPartShow->post();
    EXPECT_FALSE(again->save(draft()).ok);
    EXPECT_EQ(client.ui.lastText(), u"数据递交后，此单不能修改或者取消配件"_s);
}

TEST_F(DocumentTest, CopyGetsNewIdsLinesNumberedOneToNAndItsOwnValues)
{
    // The source's lines are numbered 2 and 3 (its first line was removed before it was saved).
    auto source = newDocument();
    // The first line is deleted from the display table before any save, so the source is stored
    // with serials 2 and 3 only.
    const QString sourceId = source->EInquiryDocEntry;
    const QString gone = addLine(*source, 1);
    const QString a = addLine(*source, 2);
    const QString b = addLine(*source, 3);
    const QString cfg = addConfig(*source, b, 1);
    ASSERT_TRUE(source->kbmtblInquiryPartShow->locate(u"DocEntry"_s, gone));
    source->kbmtblInquiryPartShow->deleteRecord();
    ASSERT_TRUE(source->save(draft()).ok);

    // Copy mode loads the source's lines and renumbers them from 1.
    auto copy = savedDocument(sourceId, true);
    const QString copyId = copy->EInquiryDocEntryNew;
    ASSERT_EQ(copy->kbmtblInquiryPartShow->recordCount(), 2);
    EXPECT_EQ(copy->kbmtblInquiryPartShow->value(0, u"SerialNo").toInt(), 1);
    EXPECT_EQ(copy->kbmtblInquiryPartShow->value(1, u"SerialNo").toInt(), 2);
    // FMaxSerialNo follows the renumbering, 2 for two lines, not the source's 3.
    EXPECT_EQ(copy->FMaxSerialNo, 2);
    EXPECT_EQ(copy->KQOwnID, kVehicle);

    // A value row entered for the source's line b in the copy (an edited, green tile).
    MemTable& values = *copy->kbmtblTempUserDataUpdate;
    values.append();
    values.setValue(u"PartGuid", cataloguePart(3));
    // RecordGUID names the source's line b; the save has to move the value to the copy's line.
    values.setValue(u"RecordGUID", b);
    values.setValue(u"info1", u"左前"_s);
    ASSERT_TRUE(values.post());

    client.srv.faults().clearCalls();
    const EnquiryDocument::SaveOutcome out = copy->save(submission());
    ASSERT_TRUE(out.ok) << client.ui.lastText().toStdString();

    EXPECT_EQ(count(u"OIDD"_s, u"DocEntry = ?"_s, {copyId}), 1);
    EXPECT_EQ(count(u"OIPD"_s, u"InquiryID = ?"_s, {copyId}), 2);
    // None of the copy's lines reuses a source line id.
    EXPECT_EQ(count(u"OIPD"_s, u"InquiryID = ? AND DocEntry IN (?, ?)"_s, {copyId, a, b}), 0);
    EXPECT_EQ(count(u"OIPD"_s, u"InquiryID = ? AND SerialNo IN (1, 2)"_s, {copyId}), 2);
    // The configuration row is stored for the copy under a new DatarowID.
    EXPECT_EQ(count(u"OIPD3"_s, u"InquiryID = ? AND DatarowID <> ?"_s, {copyId, cfg}), 1);
    // savedLineId maps a source line id to the id its copy was stored under.
    const QString copiedB = copy->savedLineId(b);
    EXPECT_NE(copiedB, b);
    EXPECT_EQ(stored(u"SELECT DocEntry FROM OIPD3 WHERE InquiryID = ?"_s, {copyId}).toString(), copiedB);
    // The source keeps its own rows, untouched.
    EXPECT_EQ(count(u"OIPD"_s, u"InquiryID = ?"_s, {sourceId}), 2);
    EXPECT_EQ(stored(u"SELECT Status FROM OIDD WHERE DocEntry = ?"_s, {sourceId}).toString(), codes::recDraft);

    // Numbering, release and reminder name the copy.
    ASSERT_EQ(enquiryCalls(10).size(), 1);
    EXPECT_EQ(enquiryCalls(10)[0].value(u"InquiryDocEntry"), copyId);
    // The copy is submitted straight away, so it is numbered with the live status.
    EXPECT_EQ(enquiryCalls(10)[0].value(u"InquiryStatus"), kRecLive);
    EXPECT_EQ(enquiryCalls(15)[0].value(u"InquiryID"), copyId);
    EXPECT_EQ(businessCalls(u"HWX_HintList"_s, 6)[0].value(u"OrderID"), copyId);

    // The value went to the copy's line, not the source's; the value tables are empty afterwards.
    EXPECT_TRUE(out.valuesSent);
    // No value row lands on the source line b; the one stored is on the copied line.
    EXPECT_EQ(count(u"DesignValues"_s, u"RecordGUID = ?"_s, {b}), 0);
    EXPECT_EQ(stored(u"SELECT info1 FROM DesignValues WHERE RecordGUID = ?"_s, {copiedB}).toString(), u"左前"_s);
    EXPECT_EQ(copy->kbmtblTempUserData->recordCount(), 0);
    EXPECT_EQ(copy->kbmtblTempUserDataUpdate->recordCount(), 0);
    // The display lines now point at the copy's lines (the picture copy targets them).
    ASSERT_TRUE(copy->kbmtblInquiryPartShow->locate(u"DocEntry"_s, b));
    // ObjectID of the display row for b now holds the copied line's id.
    EXPECT_EQ(copy->kbmtblInquiryPartShow->fieldByName(u"ObjectID").asString(), copiedB);
}

TEST_F(DocumentTest, SaveWhoseAnswerIsLostStoresEveryEditOnce)
{
    auto doc = newDocument();
    const QString id = doc->EInquiryDocEntry;
    const QString line = addLine(*doc, 1);
    addConfig(*doc, line, 1);
    addLine(*doc, 2);
    client.srv.faults().clearCalls();
    // The next UpdateData is applied, but its answer is dropped.
    client.srv.faults().dropNextAnswers(1);

    const EnquiryDocument::SaveOutcome out = doc->save(draft());
    ASSERT_TRUE(out.ok) << client.ui.lastText().toStdString();
    EXPECT_EQ(updateDataCalls().size(), 2);  // sent again after the lost answer, under the same request id
    // One header, two lines and one configuration row: the resent call was not applied a second
    // time.
    EXPECT_EQ(count(u"OIDD"_s, u"DocEntry = ?"_s, {id}), 1);
    EXPECT_EQ(count(u"OIPD"_s, u"InquiryID = ?"_s, {id}), 2);
    EXPECT_EQ(count(u"OIPD3"_s, u"InquiryID = ?"_s, {id}), 1);
    EXPECT_EQ(stored(u"SELECT Status FROM OIDD WHERE DocEntry = ?"_s, {id}).toString(), codes::recDraft);
}

TEST_F(DocumentTest, RetryAfterARefusedSaveSendsTheSameChangesAndStoresThemOnce)
{
    auto doc = newDocument();
    const QString id = doc->EInquiryDocEntry;
    addLine(*doc, 1);
    addLine(*doc, 2);
    // The next call is refused with this message.
    client.srv.faults().failNextCalls(1, u"数据库忙，请稍后再试。"_s);

    const EnquiryDocument::SaveOutcome failed = doc->save(draft());
    EXPECT_FALSE(failed.ok);
    // The refusal text is returned in the outcome and also shown to the user.
    EXPECT_EQ(failed.message, u"数据库忙，请稍后再试。"_s);
    EXPECT_EQ(client.ui.lastText(), u"数据库忙，请稍后再试。"_s);
    EXPECT_EQ(count(u"OIDD"_s, u"DocEntry = ?"_s, {id}), 0);
    // Nothing was stored, so the document still counts its edits as pending, and no numbering was
    // attempted.
    EXPECT_TRUE(doc->hasPendingChanges());
    EXPECT_TRUE(enquiryCalls(10).isEmpty());

    // The user goes back and tries again: the rows are built again over the pending ones, not appended twice.
    client.srv.faults().clearCalls();
    ASSERT_TRUE(doc->save(draft()).ok) << client.ui.lastText().toStdString();
    const QList<rpc::Record> updates = updateDataCalls();
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(tablesOf(updates[0]), (QStringList{u"OIDD/DocEntry"_s, u"OIPD/DocEntry"_s}));
    // The document's own tables hold one header and two lines after the retry, rebuilt rather than
    // doubled.
    EXPECT_EQ(doc->kbmtblInquiryDocument->recordCount(), 1);
    EXPECT_EQ(doc->kbmtblInquiryPart->recordCount(), 2);
    EXPECT_EQ(count(u"OIDD"_s, u"DocEntry = ?"_s, {id}), 1);
    EXPECT_EQ(count(u"OIPD"_s, u"InquiryID = ?"_s, {id}), 2);
}

TEST_F(DocumentTest, RetryOfASavedEnquiryStillSendsItsEditAfterAFailure)
{
    const Saved s = savedDraft();
    auto doc = savedDocument(s.id);
    ASSERT_TRUE(doc->kbmtblInquiryPartShow->locate(u"DocEntry"_s, s.lines[0]));
    doc->kbmtblInquiryPartShow->setValue(u"Num", 5);
    doc->kbmtblInquiryPartShow->post();
    client.srv.faults().clearCalls();
    client.srv.faults().failNextCalls(1, u"数据库忙，请稍后再试。"_s);
    const EnquiryDocument::SaveOutcome failed = doc->save(submission());
    EXPECT_FALSE(failed.ok);
    // The refused submission left the stored quantity at 1, and nothing was released.
    EXPECT_EQ(stored(u"SELECT Num FROM OIPD WHERE DocEntry = ?"_s, {s.lines[0]}).toInt(), 1);
    EXPECT_TRUE(enquiryCalls(15).isEmpty());  // nothing released that was not saved

    // The rows already hold the new values; the retry must still send them and only then release.
    client.srv.faults().clearCalls();
    // The retry sends one UpdateData with quantity 5 and releases only after it succeeds.
    ASSERT_TRUE(doc->save(submission()).ok) << client.ui.lastText().toStdString();
    ASSERT_EQ(updateDataCalls().size(), 1);
    EXPECT_EQ(stored(u"SELECT Num FROM OIPD WHERE DocEntry = ?"_s, {s.lines[0]}).toInt(), 5);
    EXPECT_EQ(stored(u"SELECT Status FROM OIDD WHERE DocEntry = ?"_s, {s.id}).toString(), kRecLive);
    EXPECT_EQ(enquiryCalls(15).size(), 1);
}

TEST_F(DocumentTest, NewLineRemovedAfterAFailedSaveIsNotSavedLater)
{
    auto doc = newDocument();
    const QString id = doc->EInquiryDocEntry;
    addLine(*doc, 1);
    const QString removed = addLine(*doc, 2);
    addConfig(*doc, removed, 1);
    client.srv.faults().failNextCalls(1, u"数据库忙，请稍后再试。"_s);
    ASSERT_FALSE(doc->save(draft()).ok);

    // Back on the part page the new line is deleted together with its configuration rows.
    ASSERT_TRUE(doc->kbmtblInquiryPartShow->locate(u"DocEntry"_s, removed));
    // Both the display line and its only configuration row are removed before the retry.
    doc->kbmtblInquiryPartShow->deleteRecord();
    ASSERT_TRUE(doc->kbmtblInquiryConfigShow->locate(u"DocEntry"_s, removed));
    doc->kbmtblInquiryConfigShow->deleteRecord();
    ASSERT_TRUE(doc->save(draft()).ok);
    EXPECT_EQ(count(u"OIPD"_s, u"InquiryID = ?"_s, {id}), 1);
    EXPECT_EQ(count(u"OIPD"_s, u"DocEntry = ?"_s, {removed}), 0);
    // Neither the removed line nor its configuration row reaches the server.
    EXPECT_EQ(count(u"OIPD3"_s, u"InquiryID = ?"_s, {id}), 0);
}

TEST_F(DocumentTest, ValuesAreSentOnlyAfterASuccessfulSaveAndThenEmptied)
{
    auto doc = newDocument();
    const QString line = addLine(*doc, 1);
    // Here the value goes into kbmtblTempUserData, whereas the copy test used the update table.
    MemTable& values = *doc->kbmtblTempUserData;
    values.append();
    values.setValue(u"PartGuid", cataloguePart(1));
    values.setValue(u"RecordGUID", line);
    values.setValue(u"info2", u"蓝色"_s);
    ASSERT_TRUE(values.post());

    client.srv.faults().failNextCalls(1, u"数据库忙，请稍后再试。"_s);
    ASSERT_FALSE(doc->save(draft()).ok);
    // After the refused save no GetDesginInfo call with DataAction 14 is made, and the value row
    // is kept for the retry.
    EXPECT_TRUE(businessCalls(u"GetDesginInfo"_s, 14).isEmpty());
    EXPECT_EQ(values.recordCount(), 1);

    client.srv.faults().clearCalls();
    const EnquiryDocument::SaveOutcome out = doc->save(draft());
    ASSERT_TRUE(out.ok);
    EXPECT_TRUE(out.valuesSent);
    // One call each with DataAction 14 and 16 follows the successful save; the value table is then
    // emptied and the value stored on the line.
    EXPECT_EQ(businessCalls(u"GetDesginInfo"_s, 14).size(), 1);
    EXPECT_EQ(businessCalls(u"GetDesginInfo"_s, 16).size(), 1);
    EXPECT_EQ(values.recordCount(), 0);
    EXPECT_EQ(stored(u"SELECT info2 FROM DesignValues WHERE RecordGUID = ?"_s, {line}).toString(), u"蓝色"_s);
}

// The request after the UpdateData is refused: its box is shown and the enquiry still counts as saved.
TEST_F(DocumentTest, RefusedNumberingOrReleaseIsToldAndTheSaveStillSucceeds)
{
    // For each case: whether it starts from a saved draft, whether it submits, the box expected,
    // and whether the outcome reports numbering and release.
    struct Case {
        const char* name;
        bool savedFirst;
        bool submit;
        QString box;
        bool numbered;
        bool released;
    };
    const Case cases[] = {
        {"new draft", false, false, u"生成询价单号失败，请稍后重试或者联系青枫鹿：400-613-2870"_s, false, true},
        // Without its number the enquiry is not live, so its release is refused as well.
        {"new submission", false, true, u"生成询价单号失败，请联系青枫鹿：400-613-2870"_s, false, false},
        {"saved draft submitted", true, true, u"数据更新失败，请联系青枫鹿：400-613-2870"_s, true, false},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case name to any failure inside this iteration.
        SCOPED_TRACE(c.name);
        std::unique_ptr<EnquiryDocument> doc;
        // savedDraft clears its own calls and messages, so only this case's traffic is checked.
        if (c.savedFirst)
            doc = savedDocument(savedDraft().id);
        else
            doc = newDocument();
        addLine(*doc, 1);
        client.ui.clear();
        // armed limits the fault to the first report of 90, so exactly one call after that point
        // is refused.
        bool armed = false;
        const EnquiryDocument::SaveOutcome out = doc->save(c.submit ? submission() : draft(), [&](int p) {
            if (p == 90 && !armed) {
                armed = true;
                client.srv.faults().failNextCalls(1, u"拒绝"_s);
            }
        });
        // The save still counts as successful; only the flags of the outcome and the box shown
        // reflect the refused request.
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.numbered, c.numbered);
        EXPECT_EQ(out.released, c.released);
        EXPECT_TRUE(client.ui.texts().contains(c.box)) << client.ui.texts().join(u'|').toStdString();
    }
}

}  // namespace
