#pragma once
// Makes the dashboard ("主界面") known to the program as the main window's list form of its own kind.

namespace forms {
struct FormRegistry;
}

void registerDashboard(forms::FormRegistry& registry);
