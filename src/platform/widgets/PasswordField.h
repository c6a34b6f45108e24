#pragma once
// Password fields of every form: the typed characters show as "*", whatever the style's own mask character.

class QLineEdit;

namespace ui {

// Sets password echo and the "*" mask. The mask is a style-sheet rule of the field itself, so a style sheet
// that the form or the application sets later does not bring the style's own mask back.
void makePasswordField(QLineEdit* edit);

}  // namespace ui
