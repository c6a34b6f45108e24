#include "company/RecordListForm.h"

#include <QAction>

namespace company {

RecordListForm::RecordListForm(AppContext& context, QWidget* parent, const QString& objectName, const QString& title)
    : TFrmBase(context, parent)
{
    openAsDialog(objectName, title);
}

void RecordListForm::refreshList()
{
    actRefresh->trigger();
}

}  // namespace company
