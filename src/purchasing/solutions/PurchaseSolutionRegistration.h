#pragma once
// Provides contracts::OrderSolution (the order solution dialogs) to the other subsystems' forms.

namespace forms {
class ContractTable;
}

void registerPurchaseSolutionForms(forms::ContractTable& contracts);
