#pragma once
// Custom-information forms: templates per catalogue part, the layout and values kept per enquiry line
// ("GetDesginInfo").

#include <QString>

namespace server {

class Registry;

void registerDesignArea(Registry& r);

// The catalogue part the demo data gives a custom-information template: the demo catalogue's front brake pads
// ("前刹车片").
inline const QString kDemoDesignPart = QStringLiteral("9A4F0C2D-6B1E-4F70-8D3A-000000000002");

}  // namespace server
