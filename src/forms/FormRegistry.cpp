#include "forms/FormRegistry.h"

#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

namespace forms {

int runModal(AppContext& context, IModalForm& form)
{
    return context.services().execDialog(form.dialog());
}

namespace {

// Makes the form, readies it with `prepare`, and runs it.
template <class Form>
EntryAction preparedModalAction(Factory<Form> make, void (Form::*prepare)())
{
    return [make = std::move(make), prepare](EntryHost& host) {
        const std::unique_ptr<Form> form = make(host.context());
        if (!form)
            return;
        (form.get()->*prepare)();
        runModal(host.context(), *form);
    };
}

}  // namespace

EntryAction refreshListAction(Factory<IRefreshListForm> make)
{
    return preparedModalAction(std::move(make), &IRefreshListForm::refreshList);
}

EntryAction appendRecordAction(Factory<IAppendRecordForm> make)
{
    return preparedModalAction(std::move(make), &IAppendRecordForm::prepareAppend);
}

EntryAction modalAction(Factory<IModalForm> make)
{
    return [make = std::move(make)](EntryHost& host) {
        if (const std::unique_ptr<IModalForm> form = make(host.context()))
            runModal(host.context(), *form);
    };
}

}  // namespace forms
