/*
 * Serves the record lists and pickers of a form. ManageListCore loads a list into its MemTable,
 * keeps track of which load is the newest, finds rows by key and deletes the current record on the
 * server. PickerCore builds a selection request for its current kind and fills its row table. Both
 * are QObject children of the form and hold it in a QPointer, and each remote call runs inside
 * forms::survives, so that nothing touches the object after the call if it was destroyed while the
 * call waited.
 */
#include "forms/records/ManageListCore.h"

#include "forms/Dialogs.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/uTools.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

namespace records {

ManageListCore::ManageListCore(AppContext& context, QWidget* form, const QString& business, MemTable& list)
    : QObject(form), m_context(context), m_form(form), m_business(business), m_list(list)
{
}

std::optional<remote::BusinessReply> ManageListCore::load(const ParamText& params, QAbstractButton* busy)
{
    // Each load takes a new generation number. If loads 1 and 2 overlap, load 1 finds m_generation
    // == 2 when it returns and drops its answer, so older data never overwrites newer data.
    const quint64 generation = ++m_generation;
    ++m_loading;
    const auto enable = forms::disabledWhile(busy);
    remote::FormAnswer answer;
    // When survives answers false this core went away during the call, so no member is read or
    // written after it.
    if (!forms::survives(this, [&] { answer = remote::answerForForm(m_form.data(), m_context, m_business, params); }))
        return std::nullopt;
    --m_loading;
    if (generation != m_generation)
        return std::nullopt;
    // This is recorded before the reply is checked, so a refusal that brings no reply still
    // updates refusedForRight.
    m_refusedForRight = answer.refusedForRight;
    if (!answer.reply)
        return std::nullopt;
    RtcDataSetToMemTable(answer.reply->dataset(0), m_list);
    return answer.reply;
}

bool ManageListCore::focus(const QString& id, const QString& keyField)
{
    // An empty id answers false before locate is reached, and the cursor does not move.
    return !id.isEmpty() && m_list.locate(keyField, id);
}

QString ManageListCore::currentId(const QString& keyField) const
{
    const int row = m_list.currentRow();
    return row < 0 ? QString() : m_list.value(row, keyField).toString();
}

bool ManageListCore::deleteCurrent(const QString& question, int dataAction, const QString& failText, QAction* busy,
                                   const QString& keyField)
{
    if (m_list.isEmpty() || m_list.currentRow() < 0)
        return false;
    if (!forms::unlessClosed(this, [&] { return m_context.services().askYesNo(question, kQuestionCaption, m_form); }))
        return false;
    // The id is read only after the modal question, because the current row may change while the
    // question is up.
    const QString id = currentId(keyField);
    ParamText params;
    params.add(QStringLiteral("DataAction"), dataAction);
    params.add(QStringLiteral("DocEntry"), id);
    bool accepted = false;
    {
        // The guard's block closes before the result is used, so `busy` is enabled again before
        // the row is removed.
        const auto enable = forms::disabledWhile(busy);
        if (!forms::survives(this, [&] {
                accepted = remote::updateForForm(m_form.data(), m_context, m_business, params,
                                                 remote::FailureNotice::infoBox(failText))
                               .has_value();
            }))
            return false;
    }
    if (!accepted)
        return false;
    // The list may have been reloaded meanwhile: the row goes by its id, not by position.
    if (m_list.locate(keyField, id))
        m_list.deleteRecord();
    // Committing makes the removal part of the table's base state, as a load does, instead of
    // leaving it as a pending change.
    m_list.commitChanges();
    return true;
}

// ---- pickers ------------------------------------------------------------------------------------------------------

PickerCore::PickerCore(AppContext& context, QWidget* form, const QString& business, int dataAction, MemTable& rows)
    : QObject(form), m_context(context), m_form(form), m_business(business), m_dataAction(dataAction), m_rows(rows)
{
}

ParamText PickerCore::selParams(const QString& searchText) const
{
    ParamText params;
    params.add(QStringLiteral("DataAction"), m_dataAction);
    // Kind "1" adds no further key; kind "2" adds the trimmed search text and kind "3" the single
    // id in selectedId.
    params.add(QStringLiteral("SelKind"), FSelKind);
    if (FSelKind == u"2")
        params.add(QStringLiteral("SearchText"), searchText.trimmed());
    else if (FSelKind == u"3")
        params.add(QStringLiteral("DocEntry"), selectedId);
    params.setResultDataset(true);
    return params;
}

bool PickerCore::datasel(const QString& searchText)
{
    std::optional<remote::BusinessReply> reply;
    if (!forms::survives(this, [&] { reply = remote::callForForm(m_form.data(), m_context, m_business, selParams(searchText)); }) ||
        !reply)
        return false;
    RtcDataSetToMemTable(reply->dataset(0), m_rows);
    return true;
}

bool PickerCore::search(const QString& searchText)
{
    // Text of only whitespace counts as empty: "  " gives kind "1", while " abc " gives kind "2".
    FSelKind = searchText.trimmed().isEmpty() ? QStringLiteral("1") : QStringLiteral("2");
    return datasel(searchText) && hasRows();
}

bool PickerCore::showOnly(const QString& id)
{
    FSelKind = QStringLiteral("3");
    selectedId = id;
    // datasel is called with no search text, because kind "3" sends selectedId only.
    return datasel() && hasRows();
}

bool PickerCore::hasRows() const
{
    // The table must be active as well as non-empty to count as having rows.
    return m_rows.active() && !m_rows.isEmpty();
}

}  // namespace records
