#pragma once
// Labels show their text as plain text. Qt's default (automatic) format draws a text as HTML as soon as it looks
// like HTML, and most labels of the program show what came from the server or from a user: a company name, a
// picture's title, a plate number, a caption of a custom form. Installed once on the application, this gives every
// label that did not choose a format Qt::PlainText before it is first shown; a label meant to draw markup (a red
// star before a required field's caption) says so with setTextFormat(Qt::RichText).

class QCoreApplication;

namespace platform {

void showLabelsAsPlainText(QCoreApplication& app);

} // namespace platform
