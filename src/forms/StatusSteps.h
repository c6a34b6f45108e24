#pragma once
// The pictures of the status diagrams (an enquiry's, a purchase order's): one picture per step, joined by lines,
// marked as reached up to the state the dialog shows.

#include <QPixmap>

class QFrame;
class QPlainTextEdit;
class QWidget;

namespace forms {

// Width and height of a step picture.
inline constexpr int kStatusStepSize = 32;

// A filled blue disc with a tick for a step reached; a grey ring with the step's number (none when `number` is 0)
// for one still open.
QPixmap statusStepPicture(bool reached, int number);

// The raised line that joins two steps; as high as a picture, so it runs through the pictures' middle.
QFrame* statusStepLine(QWidget* parent);

// The read-only text under a diagram that explains its steps (object name "Memo1").
QPlainTextEdit* statusExplanationBox(QWidget* parent);

}  // namespace forms
