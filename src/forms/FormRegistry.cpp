#include "forms/FormRegistry.h"

#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/kqPublic.Remote.Access.h"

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
        const TdmRemoteAccess& remote = host.context().remote();
        const quint64 refusedBefore = remote.rightsRefusals();
        (form.get()->*prepare)();
        // The server refused the form's first load for a right the user no longer holds (the refusal was shown):
        // as with a right the main window checks itself, nothing opens.
        if (remote.rightsRefusals() != refusedBefore)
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
