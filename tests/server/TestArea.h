#pragma once
// A small business area of the tests' own: one document table owned by companies, a GetData business over it
// and its UpdateData allow-list, as a real area registers them.

#include "server/Registry.h"

namespace servertest {

// "TDOC": DocEntry (key), CorpGUID, DocNum, Qty, Amount, Remark, Secret (stored but not writable by clients).
// UpdateData may write DocNum, Qty, Amount, Remark; "ShowName" may travel in a change log and is dropped.
// GetData "TestDocs": DataAction 1 lists the caller's documents, 2 reads one ("DocEntry="), 3 needs the
// purchase right.
void registerTestArea(server::Registry& r);

} // namespace servertest
