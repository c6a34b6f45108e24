#include "forms/FormRegistry.h"

#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

namespace forms {

int runModal(AppContext& context, IModalForm& form)
{
    return context.services().execDialog(form.dialog());
}

EntryAction refreshListAction(Factory<IRefreshListForm> make)
{
    return [make = std::move(make)](EntryHost& host) {
        const std::unique_ptr<IRefreshListForm> form = make(host.context());
        if (!form)
            return;
        form->refreshList();
        runModal(host.context(), *form);
    };
}

EntryAction appendRecordAction(Factory<IAppendRecordForm> make)
{
    return [make = std::move(make)](EntryHost& host) {
        const std::unique_ptr<IAppendRecordForm> form = make(host.context());
        if (!form)
            return;
        form->prepareAppend();
        runModal(host.context(), *form);
    };
}

EntryAction modalAction(Factory<IModalForm> make)
{
    return [make = std::move(make)](EntryHost& host) {
        if (const std::unique_ptr<IModalForm> form = make(host.context()))
            runModal(host.context(), *form);
    };
}

}  // namespace forms
