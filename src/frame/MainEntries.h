#pragma once
// The main window's own entry: "退出系统" (the system group of the first tab and the foot of the backstage's
// pages). Every other entry is plugged in by the subsystem that owns its form.

namespace forms {
struct FormRegistry;
}

void registerMainEntries(forms::FormRegistry& registry);
