#pragma once
// The picture forms as the other subsystems open them: the gallery, the upload and the detail contracts.

namespace forms {
struct FormRegistry;
}

void registerPictureForms(forms::FormRegistry& registry);
