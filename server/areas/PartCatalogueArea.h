#pragma once
// The platform's parts catalogue: the parts with their numbers and groups, the parts a company entered by hand,
// the linked parts of a part and its configuration items with their options ("GetPart", "GetPartConfig"). The
// part-name suggestion service (Autocomplete.h) reads the same catalogue.

#include <QString>

namespace server {

class Registry;

void registerPartCatalogue(Registry& r);

namespace catalogue {

// Demo parts (ids of the demo catalogue, in its order from 1).
QString demoPartId(int number);

// "前刹车片": configuration items, linked parts and a custom-information template.
inline const QString kDemoFrontPads = QStringLiteral("9A4F0C2D-6B1E-4F70-8D3A-000000000002");
// "前刹车盘", linked to the front pads, with items of its own.
inline const QString kDemoFrontDisc = QStringLiteral("9A4F0C2D-6B1E-4F70-8D3A-000000000005");
// "刹车分泵", linked to the front pads, without items.
inline const QString kDemoCaliper = QStringLiteral("9A4F0C2D-6B1E-4F70-8D3A-000000000007");
// "前保险杠": a required single and a required multiple choice, three linked parts.
inline const QString kDemoFrontBumper = QStringLiteral("9A4F0C2D-6B1E-4F70-8D3A-000000000021");

}  // namespace catalogue

}  // namespace server
