#include "company/RecordListForm.h"

#include <QAction>

namespace company {

RecordListForm::RecordListForm(AppContext& context, QWidget* parent, const QString& objectName, const QString& title)
    : TFrmBase(context, parent)
{
    setFormStyle(FormStyle::Dialog);
    setObjectName(objectName);
    setWindowTitle(title);
}

void RecordListForm::refreshList()
{
    actRefresh->trigger();
}

}  // namespace company
