#pragma once
// Opening the form of another subsystem through its contract from a form that the wait may close: the modal form
// runs over `owner`, and its answer counts only while `owner` is still there.
//
//     const auto result = forms::openContract<contracts::PictureGallery>(this, context(), in);
//     if (result && result->HasAppend)
//         reloadList();

#include "forms/Dialogs.h"
#include "forms/FormRegistry.h"
#include "remote/AppContext.h"

#include <optional>

namespace forms {

// The contract's result; nullopt when its form was left without one, when no subsystem provides the contract, or
// when `owner` went away while the form was up.
template <class Contract, class Owner>
std::optional<typename Contract::Result> openContract(Owner* owner, AppContext& context,
                                                      const typename Contract::Input& input = {})
{
    return unlessClosed(owner, [&] { return context.forms().contracts.template open<Contract>(context, owner, input); });
}

}  // namespace forms
