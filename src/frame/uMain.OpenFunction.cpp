// OpenFunction: the business list forms with the rights check of their function id.

#include "frame/uMain.h"

#include "remote/AppContext.h"
#include "remote/Rights.h"

void TFrmMain::OpenFunction(int FunctionID)
{
    const forms::ListFormDefinition* def = m_forms.listForms.findFunction(FunctionID);
    if (!def)
        return;
    const QString id = def->id;
    const bool reload = def->reloadOnReopen;
    if (!def->rights.isEmpty() && !RightsGate(m_context).requireAny(def->rights, this))
        return;
    bool wasOpen = false;
    QWidget* form = showListForm(id, &wasOpen);
    if (wasOpen && reload)
        if (auto* list = dynamic_cast<forms::IPurchaseListForm*>(form))
            list->reloadList();
}
