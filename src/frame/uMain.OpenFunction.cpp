// OpenFunction: the business list forms with the rights check of their function id.

#include "frame/uMain.h"

#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/Rights.h"
#include "remote/uApplicationDatabase.h"

void TFrmMain::OpenFunction(int FunctionID)
{
    const forms::ListFormDefinition* def = m_forms.listForms.findFunction(FunctionID);
    if (!def)
        return;
    const QString id = def->id;
    const bool reload = def->reloadOnReopen;
    if (!def->rights.isEmpty()) {
        bool held = false;
        for (const QString& right : def->rights)
            held = held || m_context.database().CheckOperateRights(right);
        if (!held) {
            m_context.services().messageDlg(RightsGate::noRightText(), ui::Icon::Warning, ui::Ok, this);
            return;
        }
    }
    bool wasOpen = false;
    QWidget* form = showListForm(id, &wasOpen);
    if (wasOpen && reload)
        if (auto* list = dynamic_cast<forms::IPurchaseListForm*>(form))
            list->reloadList();
}
