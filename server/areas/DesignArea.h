#pragma once
// Custom-information forms: templates per catalogue part, the layout and values kept per enquiry line
// ("GetDesginInfo").

#include <QString>

namespace server {

class Registry;

void registerDesignArea(Registry& r);

// The catalogue part the demo data gives a custom-information template (front brake pads).
inline const QString kDemoDesignPart = QStringLiteral("6B1F0C3A-5D2E-4A7B-9C8D-0E1F2A3B4C5D");

}  // namespace server
