// OpenFunction: the business list forms with the rights check of their function id.

#include "frame/uMain.h"

#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/Rights.h"
#include "remote/uApplicationDatabase.h"

void TFrmMain::OpenFunction(int FunctionID)
{
    const std::optional<QStringList> rights = mainwindow::functionRights(FunctionID);
    const auto kind = forms::ListForm(FunctionID);
    if (!rights || !m_forms.hasListForm(kind))
        return;
    if (!rights->isEmpty()) {
        bool held = false;
        for (const QString& right : *rights)
            held = held || (m_context.database().CheckOperateRights(right));
        if (!held) {
            m_context.services().messageDlg(RightsGate::noRightText(), ui::Icon::Warning, ui::Ok, this);
            return;
        }
    }
    bool wasOpen = false;
    QWidget* form = showListForm(kind, &wasOpen);
    if (wasOpen && kind == forms::ListForm::Purchase)
        if (auto* list = dynamic_cast<forms::IPurchaseListForm*>(form))
            list->reloadList();
}
