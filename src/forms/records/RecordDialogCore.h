#pragma once
// What every record dialog of the company administration does the same way (vehicles, owner companies and
// their responsible persons, departments, staff, bank accounts, delivery addresses). A dialog derives from the
// frame's form base and holds one RecordDialogCore:
//
//     TFrmCarOwnerDetail::TFrmCarOwnerDetail(AppContext& ctx, QWidget* parent)
//         : TFrmBase(ctx, parent), m_record(ctx, this, u"GetCarOwner"_s)
//     { m_record.monitor(u"MCOI"_s, u"DocEntry"_s, kbmtblResult); … }
//     void GetDetail() { if (auto r = m_record.GetDetail(editKeys)) { m_record.loadDataset(*r, 0, *kbmtblResult); … } }
//     void btnSaveClick() {
//         if (!records::runChecks(services(), this, records::Notice::InfoBox, { … })) return;
//         const bool isNew = m_record.beginWrite(*kbmtblResult, u"DocEntry"_s); … kbmtblResult->post();
//         if (m_record.SaveChanges()) { if (isNew) m_record.requestNumber(8, id, failText); done(1); }
//     }
//
// The rules it keeps:
// - Loading leaves no change log: a dataset is copied with the table's change recording off, then switched on.
// - A failed save loses nothing: each monitored table's changes stay pending until the server accepted them, and
//   a retried save sends them again. A new record keeps its id across retries (beginWrite edits the pending row
//   instead of appending another), so a retried append inserts one record.
// - Only tables with changes are sent, joined with ";" in the order they were monitored; nothing changed counts
//   as saved without a call.

#include "forms/records/ContactChecks.h"
#include "platform/core/ParamText.h"
#include "remote/BusinessCall.h"
#include "remote/uConst.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class MemTable;
class QLineEdit;
class QWidget;
struct AppContext;

namespace ui {
class UiServices;
}

namespace records {

// The query-error text of every failed load.
QString queryErrorText();

// Result tables the reply says it carries: its ResultCount, or the datasets it has when it names none.
int resultCount(const remote::BusinessReply& reply);

// Dataset<index> of a reply copied into a table with its change recording off, then on: loading is no change.
void loadDataset(const remote::BusinessReply& reply, int index, MemTable& table);

// How a dialog shows a failed check: the information box "提示" or the standard message dialog.
enum class Notice { InfoBox, MessageBox };

class RecordDialogCore : public QObject {
    Q_OBJECT
public:
    // `dialog` owns the core and is the parent of everything shown; `business` the record's business name.
    RecordDialogCore(AppContext& context, QWidget* dialog, const QString& business);

    TTableAction TableAction = taAppend;
    bool isAppend() const { return TableAction == taAppend; }
    const QString& business() const { return m_business; }

    // ---- loading --------------------------------------------------------------------------------------------
    // "DataAction=2" with the edit keys (taEdit) or "DataAction=1" (taAppend), then "ResultDataset=1". A failed
    // call shows the query-error text in the standard message dialog and answers nullopt.
    std::optional<remote::BusinessReply> GetDetail(const ParamText& editKeys);
    // The request text GetDetail sends.
    ParamText detailParams(const ParamText& editKeys) const;
    // GetDetail for `action`, its Dataset0 copied into `table` (see loadDataset). nullopt when the call failed or
    // the dialog went away while it waited.
    std::optional<remote::BusinessReply> load(TTableAction action, const ParamText& editKeys, MemTable& table);
    // The server refused the latest GetDetail for a right the user does not hold (the refusal was shown).
    bool refusedForRight() const { return m_refusedForRight; }

    // ---- saving ---------------------------------------------------------------------------------------------
    // Tables whose changes a save sends, in this order (server table name and its key field).
    void monitor(const QString& serverTable, const QString& keyField, MemTable* table);

    // The id of a new record: made once per dialog, kept across failed saves.
    QString newRecordId();
    bool hasNewRecordId() const { return !m_newId.isEmpty(); }

    // Puts the record row of `table` into edit mode for writing: taEdit the loaded row; taAppend a new row with
    // `keyField` = newRecordId() the first time, and that same row again on a retry. True when the row is new
    // (the caller then writes the append-only fields). The caller writes the fields and posts.
    bool beginWrite(MemTable& table, const QString& keyField);
    // The same, and a new row gets its owner: `ownerField` = the session's company, "Status" = `status` and
    // "creMan" = the session's user.
    bool beginWrite(MemTable& table, const QString& keyField, const QString& ownerField, const QString& status);

    // SaveChanges: the change logs of the monitored tables that have changes, sent in one UpdateData.
    // Nothing changed: true without a call. An error answer's text is shown as it stands (standard message
    // dialog); a refusal or a failed call shows nothing (the dialog tells the user in its own words).
    bool SaveChanges();
    // The record's number asked after a save (see requestNumber); none for a record that has one.
    struct NumberRequest {
        int dataAction = 0;
        QString docEntry;
        QString failText;
    };
    // SaveChanges, telling `failText` when it failed; once saved, the number of `number` asked for (its refusal
    // does not undo the save). True when saved and the dialog is still there afterwards.
    bool save(const QString& failText, Notice notice = Notice::MessageBox,
              const std::optional<NumberRequest>& number = std::nullopt);
    // After a save: tells `savedText` and closes the dialog with 1, unless it went away meanwhile.
    void closeSaved(const QString& savedText, Notice notice = Notice::MessageBox);
    // Whether the dialog is still there (a message or a call may close it).
    bool dialogThere() const { return !m_dialog.isNull(); }
    // The table and key texts a save with the current changes sends ("MCOI;MCOI1", "DocEntry;DatarowID").
    QString pendingTables() const;
    QString pendingKeys() const;
    bool hasChanges() const;

    // The record's number made by the server: UpdateTable with "DataAction=<n>" and "DocEntry=<id>". A refusal
    // or failure shows `failText` in the information box; answers whether the server accepted.
    bool requestNumber(int dataAction, const QString& docEntry, const QString& failText);

    // The session's company and user (written into new rows as CorpID and creMan).
    QString corpGuid() const;
    QString userGuid() const;

    // Whether SaveChanges also shows the reason of a refusal (the server's "Message"), for owners that have no
    // words of their own for it. Off by default.
    void setShowRefusalReason(bool on) { m_showRefusalReason = on; }

    // Why the last SaveChanges failed: the error answer it showed, or the reason of the server's refusal (which
    // the dialog tells in its own words); empty after a clean save.
    QString lastErrorAnswer() const { return m_lastError; }

private:
    struct Monitored {
        QString serverTable;
        QString keyField;
        QPointer<MemTable> table;
    };
    QList<const Monitored*> changedTables() const;
    void tell(const QString& text, Notice notice);

    AppContext& m_context;
    QPointer<QWidget> m_dialog;
    QString m_business;
    QList<Monitored> m_tables;
    QString m_newId;
    QString m_lastError;
    bool m_showRefusalReason = false;
    bool m_refusedForRight = false;
};

// ---- ordered checks -----------------------------------------------------------------------------------------------

// A failed check: its text, the control that gets the focus and what runs after (e.g. a picker that opens).
struct Failure {
    QString text;
    QWidget* focus = nullptr;
    std::function<void()> then = {};
};
using Check = std::function<std::optional<Failure>()>;

// A field that must be given: fails with `text` on `edit` while its text is empty after trimming, then runs `then`.
Check required(QLineEdit* edit, const QString& text, std::function<void()> then = {});

// A failed contact check (see contactchecks) as a failed record check: the control of its field from `controls`,
// `fallback` for a field that has none there.
using ContactControls = std::initializer_list<std::pair<contactchecks::Field, QWidget*>>;
std::optional<Failure> contactFailure(const contactchecks::Check& failure, ContactControls controls,
                                      QWidget* fallback);

// Runs the checks in order; the first that fails is shown, its control focused and its follow-up run, and the
// answer is false. True when every check passed. The dialog may be closed while a message is up: nothing is
// touched after that.
bool runChecks(ui::UiServices& services, QWidget* dialog, Notice notice, std::initializer_list<Check> checks);
bool runChecks(ui::UiServices& services, QWidget* dialog, Notice notice, const QList<Check>& checks);

}  // namespace records
