#include "forms/FormRegistry.h"

#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

namespace forms {

int runModal(AppContext& context, IModalForm& form)
{
    return context.services().execDialog(form.dialog());
}

namespace {

// Makes the form, readies it with `prepare`, and runs it. When the server refused the form's own first load for a
// right the user no longer holds (the refusal was shown), nothing opens, as with a right the main window checks
// itself; what other calls the program made meanwhile has no say.
template <class Form>
EntryAction preparedModalAction(Factory<Form> make, bool (Form::*prepare)())
{
    return [make = std::move(make), prepare](EntryHost& host) {
        const std::unique_ptr<Form> form = make(host.context());
        if (!form || !(form.get()->*prepare)())
            return;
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
