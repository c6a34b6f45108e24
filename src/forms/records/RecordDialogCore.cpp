/*
 * Implements the load and save steps shared by record dialogs, plus the ordered field checks they
 * run before saving. A dialog sets TableAction and loads its record through GetDetail or load,
 * registers its tables with monitor, and writes rows through beginWrite and post. It then saves
 * with SaveChanges or save, may ask for the record's number, and closes with closeSaved. The
 * dialog and every monitored table are held in QPointers, so one that was destroyed during a modal
 * call is detected and not touched. runChecks stops at the first check that fails.
 */
#include "forms/records/RecordDialogCore.h"

#include "forms/Dialogs.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uTools.h"

#include <QDialog>
#include <QLineEdit>
#include <QWidget>

namespace records {

QString queryErrorText()
{
    return remote::queryErrorText();
}

int resultCount(const remote::BusinessReply& reply)
{
    // A ResultCount field that converts to an integer wins. A value that is not a record, a
    // missing field or a failed conversion falls back to the number of datasets.
    if (reply.value.isRecord()) {
        if (const rpc::Value* count = reply.value.record().find(QStringLiteral("ResultCount"))) {
            bool ok = false;
            const qint64 n = count->toInteger(&ok);
            if (ok)
                return int(n);
        }
    }
    return reply.datasetCount();
}

void loadDataset(const remote::BusinessReply& reply, int index, MemTable& table)
{
    // The order matters: recording is switched off before the copy, changes are committed after it
    // and recording is switched on last. The copied rows therefore form the base state, and only
    // later edits count as changes.
    table.setChangeRecording(false);
    RtcDataSetToMemTable(reply.dataset(index), table);
    table.commitChanges();
    table.setChangeRecording(true);
}

RecordDialogCore::RecordDialogCore(AppContext& context, QWidget* dialog, const QString& business)
    : QObject(dialog), m_context(context), m_dialog(dialog), m_business(business)
{
}

ParamText RecordDialogCore::detailParams(const ParamText& editKeys) const
{
    ParamText params;
    // Append sends DataAction 1 with no keys; edit sends DataAction 2 followed by the caller's
    // edit keys.
    if (isAppend()) {
        params.add(QStringLiteral("DataAction"), 1);
    } else {
        params.add(QStringLiteral("DataAction"), 2);
        params.append(editKeys);
    }
    params.setResultDataset(true);
    return params;
}

std::optional<remote::BusinessReply> RecordDialogCore::GetDetail(const ParamText& editKeys)
{
    // The dialog owns this core: a dialog that went away while the call waited took it along.
    const QPointer<RecordDialogCore> alive(this);
    // When the dialog pointer is already null, the core itself is passed as the call's form
    // object.
    const remote::FormAnswer answer = remote::answerForForm(
        m_dialog ? static_cast<QObject*>(m_dialog.data()) : this, m_context, m_business, detailParams(editKeys));
    // The member is written only if this core still exists, because the dialog and this core with
    // it may have been deleted while the call waited.
    if (alive)
        m_refusedForRight = answer.refusedForRight;
    return answer.reply;
}

std::optional<remote::BusinessReply> RecordDialogCore::load(TTableAction action, const ParamText& editKeys,
                                                           MemTable& table)
{
    // TableAction is set first because detailParams reads it to choose DataAction 1 or 2.
    TableAction = action;
    // The call answers nothing for a dialog that went away while it waited (and took this core along).
    auto reply = GetDetail(editKeys);
    if (!reply)
        return std::nullopt;
    loadDataset(*reply, 0, table);
    return reply;
}

void RecordDialogCore::monitor(const QString& serverTable, const QString& keyField, MemTable* table)
{
    // Recording is switched on here so that edits made after registration are logged for
    // SaveChanges.
    table->setChangeRecording(true);
    m_tables.append({serverTable, keyField, table});
}

QString RecordDialogCore::newRecordId()
{
    // The id is made on the first call and then reused; hasNewRecordId tells whether an earlier
    // attempt already made it.
    if (m_newId.isEmpty())
        m_newId = NewGuidString();
    return m_newId;
}

bool RecordDialogCore::beginWrite(MemTable& table, const QString& keyField)
{
    if (!isAppend()) {
        // In edit mode the first row, the loaded record, is the one that gets edited.
        table.first();
        table.edit();
        return false;
    }
    // retry is read before newRecordId creates the id. On the first save there is no id yet, so a
    // row is appended with a new id and true is returned. A retry after a failed save finds that
    // pending row by its id, edits it and returns false, so only one row is ever appended.
    const bool retry = hasNewRecordId();
    const QString id = newRecordId();
    if (retry && table.locate(keyField, id)) {
        table.edit();
        return false;
    }
    table.append();
    table.setValue(keyField, id);
    return true;
}

bool RecordDialogCore::beginWrite(MemTable& table, const QString& keyField, const QString& ownerField,
                                  const QString& status)
{
    // The owner fields are written only on a newly appended row; an edit or a retry keeps the
    // values the row already holds.
    if (!beginWrite(table, keyField))
        return false;
    table.setValue(ownerField, corpGuid());
    table.setValue(QStringLiteral("Status"), status);
    table.setValue(QStringLiteral("creMan"), userGuid());
    return true;
}

QList<const RecordDialogCore::Monitored*> RecordDialogCore::changedTables() const
{
    QList<const Monitored*> changed;
    // A table that has already been destroyed has a null QPointer and is skipped.
    for (const Monitored& m : m_tables)
        if (m.table && m.table->hasChanges())
            changed.append(&m);
    return changed;
}

bool RecordDialogCore::hasChanges() const
{
    return !changedTables().isEmpty();
}

QString RecordDialogCore::pendingTables() const
{
    QStringList names;
    for (const Monitored* m : changedTables())
        names << m->serverTable;
    return names.join(u';');
}

QString RecordDialogCore::pendingKeys() const
{
    QStringList keys;
    for (const Monitored* m : changedTables())
        keys << m->keyField;
    return keys.join(u';');
}

bool RecordDialogCore::SaveChanges()
{
    m_lastError.clear();
    const QList<const Monitored*> changed = changedTables();
    // With nothing changed, the save succeeds without contacting the server.
    if (changed.isEmpty())
        return true;
    QStringList names;
    QStringList keys;
    QList<MemTable*> tables;
    for (const Monitored* m : changed) {
        names << m->serverTable;
        keys << m->keyField;
        tables << m->table.data();
    }
    // The core is a child of the dialog: a dialog closed during the call takes it along.
    remote::BusinessReply reply;
    // All changed tables go in one call, and names and keys are joined with ';' in the order they
    // were monitored, so each name pairs with its key by position.
    const bool there = forms::survives(
        this, [&] { reply = remote::updateData(m_context.remote(), names.join(u';'), keys.join(u';'), tables); });
    // An accepted reply answers true even if the dialog has gone, since the server took the
    // changes.
    if (reply.ok())
        return true;
    if (!there)
        return false;
    m_lastError = reply.detail;
    // A refusal's reason is kept for the log and the tests; a check's text or an error answer is always shown.
    using Status = remote::BusinessReply::Status;
    // A refusal is shown only when setShowRefusalReason is on and the server gave a reason.
    // BadArguments and ErrorAnswer are always shown, and any other status is only kept in
    // m_lastError.
    const bool show = reply.status == Status::Refused
                          ? m_showRefusalReason && !m_lastError.isEmpty()
                          : reply.status == Status::BadArguments || reply.status == Status::ErrorAnswer;
    if (show)
        tell(m_lastError, Notice::MessageBox);
    return false;
}

void RecordDialogCore::tell(const QString& text, Notice notice)
{
    // With the dialog gone there is no parent to show the text on, so it is dropped.
    if (!m_dialog)
        return;
    if (notice == Notice::InfoBox)
        m_context.services().showInfoBox(text, m_dialog);
    else
        m_context.services().messageDlg(text, ui::Icon::Information, ui::Ok, m_dialog);
}

bool RecordDialogCore::save(const QString& failText, Notice notice, const std::optional<NumberRequest>& number)
{
    bool saved = false;
    if (!forms::survives(this, [&] { saved = SaveChanges(); }))
        return false;
    if (!saved) {
        tell(failText, notice);
        return false;
    }
    // A failed number request still leaves the save counted; only the dialog's destruction during
    // the request makes the answer false.
    if (number && !forms::survives(this, [&] {
            requestNumber(number->dataAction, number->docEntry, number->failText);
        }))
        return false;
    // Messages and calls above may close the dialog, so true also requires that it still exists.
    return !m_dialog.isNull();
}

void RecordDialogCore::closeSaved(const QString& savedText, Notice notice)
{
    // The message is modal; if the dialog was destroyed while it was up, done is not called.
    if (!forms::survives(this, [&] { tell(savedText, notice); }))
        return;
    // qobject_cast gives null for a form that is a plain QWidget, and such a form is left open.
    if (auto* dialog = qobject_cast<QDialog*>(m_dialog.data()))
        dialog->done(1);
}

bool RecordDialogCore::requestNumber(int dataAction, const QString& docEntry, const QString& failText)
{
    ParamText params;
    params.add(QStringLiteral("DataAction"), dataAction);
    params.add(QStringLiteral("DocEntry"), docEntry);
    return remote::updateForForm(m_dialog ? static_cast<QObject*>(m_dialog.data()) : this, m_context, m_business,
                                 params, remote::FailureNotice::infoBox(failText))
        .has_value();
}

QString RecordDialogCore::corpGuid() const
{
    return m_context.remote().CorpGUID();
}

QString RecordDialogCore::userGuid() const
{
    return m_context.remote().UserGUID();
}

Check required(QLineEdit* edit, const QString& text, std::function<void()> then)
{
    // The edit's text is read when the check runs, not when it is built, so the check sees the
    // text at save time.
    return [edit, text, then = std::move(then)]() -> std::optional<Failure> {
        if (edit->text().trimmed().isEmpty())
            return Failure{text, edit, then};
        return std::nullopt;
    };
}

std::optional<Failure> contactFailure(const contactchecks::Check& failure, ContactControls controls,
                                      QWidget* fallback)
{
    if (!failure)
        return std::nullopt;
    // The first control paired with the failure's field gets the focus; a field with no pairing
    // uses `fallback`, and no failure gives nullopt.
    for (const auto& [field, control] : controls)
        if (field == failure->focus)
            return Failure{failure->text, control};
    return Failure{failure->text, fallback};
}

bool runChecks(ui::UiServices& services, QWidget* dialog, Notice notice, const QList<Check>& checks)
{
    for (const Check& check : checks) {
        std::optional<Failure> failure;
        // A check may itself open a dialog; if the dialog goes away during it, no further check
        // runs.
        if (!forms::survives(dialog, [&] { failure = check(); }))
            return false;
        if (!failure)
            continue;
        // The focus control is tracked across the modal message, so a control deleted meanwhile is
        // not focused.
        QPointer<QWidget> focus(failure->focus);
        if (!forms::survives(dialog, [&] {
                if (notice == Notice::InfoBox)
                    services.showInfoBox(failure->text, dialog);
                else
                    services.messageDlg(failure->text, ui::Icon::Information, ui::Ok, dialog);
            }))
            return false;
        if (focus)
            focus->setFocus();
        // The follow-up runs after the focus is set, and only when the dialog survived the
        // message.
        if (failure->then)
            failure->then();
        return false;
    }
    return true;
}

bool runChecks(ui::UiServices& services, QWidget* dialog, Notice notice, std::initializer_list<Check> checks)
{
    // The initializer list is copied into a QList so both overloads share one loop.
    return runChecks(services, dialog, notice, QList<Check>(checks));
}

}  // namespace records
