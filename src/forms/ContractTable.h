#pragma once
// The forms one subsystem opens in another (vehicle record and picker, staff picker, address dialog, car models,
// pictures, order detail, cancellation and return, the enquiry wizard) are reached through contracts: a contract
// is a type with an `Input` and a `Result` (values in, result out, see forms/contracts/). The subsystem that
// builds the form provides an opener in its registration function; a caller opens it by the contract type and
// never sees the form's class. A contract nobody provides leaves its caller's button inert.
//
//     // registration (company subsystem):
//     registry.contracts.provide<contracts::StaffPicker>(
//         [](AppContext& ctx, QWidget* parent, const contracts::StaffPicker::Input& in)
//             -> std::optional<contracts::StaffPicker::Result> { … });
//     // caller:
//     btnPick->setEnabled(ctx.forms().contracts.has<contracts::StaffPicker>());
//     if (auto staff = ctx.forms().contracts.open<contracts::StaffPicker>(ctx, this)) … staff->FselName …

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>

struct AppContext;

namespace forms {

template <typename Contract>
using Opener = std::function<std::optional<typename Contract::Result>(AppContext&, QWidget* parent,
                                                                      const typename Contract::Input&)>;

class ContractTable {
public:
    template <typename Contract>
    void provide(Opener<Contract> opener)
    {
        m_openers[std::type_index(typeid(Contract))] = std::make_shared<Opener<Contract>>(std::move(opener));
    }

    template <typename Contract>
    bool has() const
    {
        return opener<Contract>() != nullptr;
    }

    // Runs the form (modally, through the UI services); nullopt when it was left without a result or when no
    // subsystem provides the contract.
    template <typename Contract>
    std::optional<typename Contract::Result> open(AppContext& context, QWidget* parent,
                                                  const typename Contract::Input& input = {}) const
    {
        const Opener<Contract>* run = opener<Contract>();
        if (!run)
            return std::nullopt;
        return (*run)(context, parent, input);
    }

private:
    template <typename Contract>
    const Opener<Contract>* opener() const
    {
        const auto it = m_openers.find(std::type_index(typeid(Contract)));
        if (it == m_openers.end())
            return nullptr;
        const auto* run = static_cast<const Opener<Contract>*>(it->second.get());
        return *run ? run : nullptr;
    }

    std::map<std::type_index, std::shared_ptr<void>> m_openers;
};

}  // namespace forms
