#pragma once
// Provides the batch purchase (contracts::EnquiryBatchPurchase) to the forms that open it.

namespace forms {
class ContractTable;
}

void registerBatchPurchase(forms::ContractTable& contracts);
