/*
 * Opens the record lists as dialogs and runs their refresh action, reporting whether the list
 * survived it and was allowed.
 */
#include "company/RecordListForm.h"

#include <QAction>
#include <QPointer>

namespace company {

RecordListForm::RecordListForm(AppContext& context, QWidget* parent, const QString& objectName, const QString& title)
    : TFrmBase(context, parent)
{
    openAsDialog(objectName, title);
}

bool RecordListForm::refreshList()
{
    // The QPointer turns null if the refresh handler deleted the form; the result is then false,
    // without the virtual call on a deleted object.
    const QPointer<RecordListForm> alive(this);
    actRefresh->trigger();
    return alive && !listRefusedForRight();
}

}  // namespace company
