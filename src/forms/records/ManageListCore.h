#pragma once
// What the record lists of the company administration share (vehicles, owner companies, departments and staff,
// bank accounts, delivery addresses): loading the list (the refresh button disabled meanwhile, an answer
// overtaken by a newer load dropped), focusing a record by its id after an add or an edit, and deleting the
// current record after a Yes/No question captioned "信息" (the row leaves the list without a reload; a refusal is
// told in the information box and leaves the row).

#include "platform/core/ParamText.h"
#include "remote/BusinessCall.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class MemTable;
class QAbstractButton;
class QAction;
class QWidget;
struct AppContext;

namespace records {

inline const QString kQuestionCaption = QStringLiteral("信息");

class ManageListCore : public QObject {
    Q_OBJECT
public:
    ManageListCore(AppContext& context, QWidget* form, const QString& business, MemTable& list);

    const QString& business() const { return m_business; }
    bool isLoading() const { return m_loading > 0; }

    // Sends the list request; Dataset0 fills the list (an answer without rows empties it). nullopt when the call
    // failed (the query-error text was shown), when the form went away, or when a newer load overtook it.
    // `busy` is disabled while the call waits.
    std::optional<remote::BusinessReply> load(const ParamText& params, QAbstractButton* busy = nullptr);
    // The server refused the latest load for a right the user does not hold (the refusal was shown).
    bool refusedForRight() const { return m_refusedForRight; }

    // Makes the row with this id current; false (cursor unchanged) when there is none.
    bool focus(const QString& id, const QString& keyField = QStringLiteral("DocEntry"));
    // The current row's id; empty on an empty list.
    QString currentId(const QString& keyField = QStringLiteral("DocEntry")) const;

    // The delete command: on a non-empty list asks `question` (Yes/No, "信息"); unless the answer is No, sends
    // UpdateTable "DataAction=<n>" and "DocEntry=<current id>" with `busy` disabled; success removes the row,
    // failure shows `failText` in the information box. True when the row was deleted.
    bool deleteCurrent(const QString& question, int dataAction, const QString& failText, QAction* busy = nullptr,
                       const QString& keyField = QStringLiteral("DocEntry"));

private:
    AppContext& m_context;
    QPointer<QWidget> m_form;
    QString m_business;
    MemTable& m_list;
    int m_loading = 0;
    quint64 m_generation = 0;
    bool m_refusedForRight = false;
};

// The search of a picker: "DataAction=<n>" and "SelKind" = the kind; kind "2" adds "SearchText" (the trimmed
// search text), kind "3" adds "DocEntry" (one record, after a quick add). The rows fill the picker's table.
class PickerCore : public QObject {
    Q_OBJECT
public:
    PickerCore(AppContext& context, QWidget* form, const QString& business, int dataAction, MemTable& rows);

    QString FSelKind = QStringLiteral("1");
    QString selectedId;  // the record kind "3" lists (Pid, FSelid)

    ParamText selParams(const QString& searchText) const;
    // datasel: sends the request of the current kind; true when the call succeeded (the rows are then in the
    // table, which is emptied when none came). A failure shows the query-error text and leaves the table.
    bool datasel(const QString& searchText = {});
    // The search button: kind "2" with a search text, else "1"; true when rows came.
    bool search(const QString& searchText);
    // After a quick add: only that record (kind "3").
    bool showOnly(const QString& id);
    bool hasRows() const;

private:
    AppContext& m_context;
    QPointer<QWidget> m_form;
    QString m_business;
    int m_dataAction;
    MemTable& m_rows;
};

}  // namespace records
