#pragma once
// Provides the solution forms (contracts::EnquirySolution) to the forms that open them.

namespace forms {
class ContractTable;
}

void registerSolutionForms(forms::ContractTable& contracts);
