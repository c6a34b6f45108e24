// The change recorder: the exact change log UpdateData sends, folding of repeated edits, and pending changes
// that survive a failed save.

#include "platform/core/MemTable.h"
#include "tests/support/WireExamples.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Builds a fixed-shape GUID text by padding n with zeros to 12 decimal digits, so g(2) gives
// "A0000000-0000-4000-8000-000000000002".
QString g(int n)
{
    return QStringLiteral("A0000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// Enquiry lines as loaded from the server, with the recorder switched on afterwards (how the forms set their
// baseline).
class ChangeLogTest : public ::testing::Test {
protected:
    // Two rows are loaded before recording is switched on. That makes them the baseline rather
    // than pending inserts, so every test starts with an empty change log.
    void SetUp() override
    {
        lines.loadFrom({{QStringLiteral("DocEntry"), FieldType::Guid, 36},
                        {QStringLiteral("PartName"), FieldType::String, 100},
                        {QStringLiteral("Quantity"), FieldType::Integer, 0}},
                       {{g(2), QStringLiteral("机油滤清器"), 1}, {g(3), QStringLiteral("火花塞"), 4}});
        lines.setChangeRecording(true);
    }
    // Builds a row image in field order (DocEntry, PartName, Quantity) for comparing against the
    // log's rows.
    RowValues row(const QString& id, const QString& name, int qty) { return {id, name, qty}; }

    MemTable lines;
};

}  // namespace

// One insert (g1), one update of g2's Quantity from 1 to 4 and one delete of g3 must produce
// exactly the action codes, field list and row images of the shared UpdateData request example.
TEST_F(ChangeLogTest, InsertUpdateDeleteGiveTheRowImagesOfTheSharedWireExample)
{
    lines.appendRecord({g(1), QStringLiteral("刹车片"), 2});
    ASSERT_TRUE(lines.locate(u"DocEntry", g(2)));
    lines.edit();
    lines.fieldByName(u"Quantity").setAsInteger(4);
    lines.post();
    ASSERT_TRUE(lines.locate(u"DocEntry", g(3)));
    lines.deleteRecord();

    const ChangeLog log = lines.changeLog();

    // The same log as the UpdateData example both sides are tested against.
    const QByteArray example = testsupport::wireExample("updatedata.request.json");
    ASSERT_FALSE(example.isEmpty());
    // The example's Delta0 holds the action codes at index 0 and a $table object with fields and
    // rows at index 1; the log is compared against each of them.
    const QJsonArray delta = QJsonDocument::fromJson(example).object()[QStringLiteral("params")][QStringLiteral("Delta0")].toArray();
    const QJsonArray actions = delta[0].toArray();
    const QJsonObject table = delta[1].toObject()[QStringLiteral("$table")].toObject();
    ASSERT_EQ(log.actions.size(), actions.size());
    for (int i = 0; i < actions.size(); ++i)
        EXPECT_EQ(log.actions[i], actions[i].toInt());
    const QJsonArray fields = table[QStringLiteral("fields")].toArray();
    ASSERT_EQ(log.fields.size(), fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(log.fields[i].name, fields[i][QStringLiteral("name")].toString());
        // Field types are compared through fieldTypeName, so the log has to carry types whose
        // names match the wire text, not just matching field names.
        EXPECT_EQ(fieldTypeName(log.fields[i].type), fields[i][QStringLiteral("type")].toString());
    }
    const QJsonArray rows = table[QStringLiteral("rows")].toArray();
    ASSERT_EQ(log.rows.size(), rows.size());
    // Cells are compared one by one as string, string and integer, which keeps the row count and
    // the row order of the log tied to the example.
    for (int r = 0; r < rows.size(); ++r) {
        const QJsonArray cells = rows[r].toArray();
        EXPECT_EQ(log.rows[r].value(0).toString(), cells[0].toString()) << "row " << r;
        EXPECT_EQ(log.rows[r].value(1).toString(), cells[1].toString()) << "row " << r;
        EXPECT_EQ(log.rows[r].value(2).toInt(), cells[2].toInt()) << "row " << r;
    }
}

// A post with no change, a value changed and set back before posting, and a string set to the same
// text must all leave the log empty. So the recorder compares against the baseline row, not
// against whether a post happened.
TEST_F(ChangeLogTest, EditsThatChangeNothingContributeNothing)
{
    lines.first();
    lines.edit();
    lines.post();
    lines.edit();
    lines.fieldByName(u"Quantity").setAsInteger(9);
    lines.fieldByName(u"Quantity").setAsInteger(1);  // back to what it was
    lines.post();
    lines.next();
    lines.edit();
    lines.fieldByName(u"PartName").setAsString(QStringLiteral("火花塞"));
    lines.post();
    EXPECT_TRUE(lines.changeLog().isEmpty());
    EXPECT_FALSE(lines.hasChanges());
}

// Two separate edit/post rounds on g2, with the cursor moved away and back in between, fold into
// one Update. Its two row images are the original server row (quantity 1) followed by the row with
// both changes applied (name changed, quantity 5).
TEST_F(ChangeLogTest, SeveralEditsOfOneRowFoldIntoOneUpdateWithTheOriginalOldRow)
{
    lines.first();
    lines.edit();
    lines.fieldByName(u"Quantity").setAsInteger(5);
    lines.post();
    lines.next();
    lines.first();
    lines.edit();
    lines.fieldByName(u"PartName").setAsString(QStringLiteral("机滤"));
    lines.post();

    const ChangeLog log = lines.changeLog();
    EXPECT_EQ(log.actions, (QList<int>{ChangeLog::Update}));
    ASSERT_EQ(log.rows.size(), 2);
    EXPECT_EQ(log.rows[0], row(g(2), QStringLiteral("机油滤清器"), 1));
    EXPECT_EQ(log.rows[1], row(g(2), QStringLiteral("机滤"), 5));
}

// An appended row that is edited afterwards is sent as a single Insert carrying the final quantity
// 2. A row appended and deleted before any save leaves nothing in the log.
TEST_F(ChangeLogTest, InsertedThenEditedIsOneInsertAndInsertedThenDeletedIsNothing)
{
    lines.appendRecord({g(7), QStringLiteral("雨刮"), 1});
    lines.edit();
    lines.fieldByName(u"Quantity").setAsInteger(2);
    lines.post();
    lines.appendRecord({g(8), QStringLiteral("灯泡"), 1});
    lines.deleteRecord();

    const ChangeLog log = lines.changeLog();
    EXPECT_EQ(log.actions, (QList<int>{ChangeLog::Insert}));
    ASSERT_EQ(log.rows.size(), 1);
    EXPECT_EQ(log.rows[0], row(g(7), QStringLiteral("雨刮"), 2));
}

// An update followed by a delete of the same row becomes one Delete whose image is the original
// row (quantity 1), not the edited quantity 8.
TEST_F(ChangeLogTest, UpdatedThenDeletedSendsTheDeleteWithTheRowAsTheServerHasIt)
{
    lines.first();
    lines.edit();
    lines.fieldByName(u"Quantity").setAsInteger(8);
    lines.post();
    lines.deleteRecord();
    const ChangeLog log = lines.changeLog();
    EXPECT_EQ(log.actions, (QList<int>{ChangeLog::Delete}));
    ASSERT_EQ(log.rows.size(), 1);
    EXPECT_EQ(log.rows[0], row(g(2), QStringLiteral("机油滤清器"), 1));
}

// Changes still in the edit buffer are not recorded; only the post puts the row into the log.
TEST_F(ChangeLogTest, AnUnpostedEditIsNotInTheLog)
{
    lines.first();
    lines.edit();
    lines.fieldByName(u"Quantity").setAsInteger(3);
    EXPECT_TRUE(lines.changeLog().isEmpty());
    lines.post();
    EXPECT_EQ(lines.changeLog().actions.size(), 1);
}

// changeLog() only reads the pending changes and clears nothing, so asking twice gives the same
// log. Only commitChanges with the log that was sent makes the log empty.
TEST_F(ChangeLogTest, AFailedSaveKeepsThePendingChangesAndTheRetrySendsTheSameLog)
{
    lines.appendRecord({g(1), QStringLiteral("刹车片"), 2});
    lines.first();
    // Writing while browsing enters edit mode on the first row, so the following post records an
    // update.
    lines.fieldByName(u"Quantity").setAsInteger(6);
    lines.post();

    const ChangeLog firstAttempt = lines.changeLog();
    ASSERT_FALSE(firstAttempt.isEmpty());
    // The server did not confirm: nothing is committed, and the retry must not come out empty.
    const ChangeLog retry = lines.changeLog();
    EXPECT_EQ(retry.actions, firstAttempt.actions);
    EXPECT_EQ(retry.rows, firstAttempt.rows);

    lines.commitChanges(retry);
    EXPECT_TRUE(lines.changeLog().isEmpty());
}

// commitChanges(sent) accepts only what the sent log held, and anything edited after changeLog()
// was taken stays pending.
TEST_F(ChangeLogTest, EditsMadeWhileTheSaveWasOnItsWayStayPendingAgainstWhatWasSent)
{
    lines.appendRecord({g(1), QStringLiteral("刹车片"), 2});
    const ChangeLog sent = lines.changeLog();

    // The window stays live during the call: the user changes the new row and an old one meanwhile.
    lines.fieldByName(u"Quantity").setAsInteger(3);
    lines.post();
    lines.first();
    lines.fieldByName(u"Quantity").setAsInteger(7);
    lines.post();

    // After this commit the inserted g1 row counts as the server's row with quantity 2. Its later
    // edit to 3 therefore becomes an Update with old image 2 and new image 3, next to g2's Update
    // from 1 to 7.
    lines.commitChanges(sent);
    const ChangeLog next = lines.changeLog();
    EXPECT_EQ(next.actions, (QList<int>{ChangeLog::Update, ChangeLog::Update}));
    ASSERT_EQ(next.rows.size(), 4);
    EXPECT_EQ(next.rows[0], row(g(1), QStringLiteral("刹车片"), 2));  // the inserted row as the server has it
    EXPECT_EQ(next.rows[1], row(g(1), QStringLiteral("刹车片"), 3));
    EXPECT_EQ(next.rows[2], row(g(2), QStringLiteral("机油滤清器"), 1));
    EXPECT_EQ(next.rows[3], row(g(2), QStringLiteral("机油滤清器"), 7));
}

// The row was sent as an insert and deleted before the commit. Once the insert is committed the
// row exists on the server, so the next log holds a Delete with the image that was sent.
TEST_F(ChangeLogTest, ARowSentAsInsertAndDeletedBeforeTheAnswerIsDeletedNext)
{
    lines.appendRecord({g(1), QStringLiteral("刹车片"), 2});
    const ChangeLog sent = lines.changeLog();
    lines.deleteRecord();
    lines.commitChanges(sent);
    const ChangeLog next = lines.changeLog();
    EXPECT_EQ(next.actions, (QList<int>{ChangeLog::Delete}));
    ASSERT_EQ(next.rows.size(), 1);
    EXPECT_EQ(next.rows[0], row(g(1), QStringLiteral("刹车片"), 2));
}

// Edits made while recording is off become part of the baseline and never show up in the log.
TEST_F(ChangeLogTest, RecordingOffAndReloadingSetTheBaseline)
{
    lines.setChangeRecording(false);
    lines.first();
    lines.fieldByName(u"Quantity").setAsInteger(9);
    lines.post();
    EXPECT_TRUE(lines.changeLog().isEmpty());

    lines.setChangeRecording(true);
    lines.appendRecord({g(5), QStringLiteral("x"), 1});
    EXPECT_FALSE(lines.changeLog().isEmpty());
    // loadFrom replaces the rows and drops the pending append, while the recording switch stays
    // on.
    lines.loadFrom(lines.fieldDefs(), {});  // a reload drops what referred to the old rows
    EXPECT_TRUE(lines.changeLog().isEmpty());
    EXPECT_TRUE(lines.changeRecording());
}

// Setting an empty string on a text cell that was null counts as no change, so nothing is
// recorded.
TEST_F(ChangeLogTest, ClearingATextThatWasNullIsNoChange)
{
    lines.loadFrom(lines.fieldDefs(), {{g(4), QVariant(), 1}});
    lines.fieldByName(u"PartName").setAsString(QString());
    lines.post();
    EXPECT_TRUE(lines.changeLog().isEmpty());
}
