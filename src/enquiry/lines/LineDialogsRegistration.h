#pragma once
// Provides the dialogs of one enquiry or purchase line to the other forms: the remark log
// (contracts::PartRemarkLog) and the configuration confirmation (contracts::PartConfirm).

namespace forms {
class ContractTable;
}

void registerLineDialogs(forms::ContractTable& contracts);
