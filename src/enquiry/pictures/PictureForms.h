#pragma once
// What the three picture forms share: their page headings, the upload of one picture file, and the program's
// picture cache as the forms reach it.

#include <QString>

class QLabel;
class QWidget;
struct AppContext;

namespace pictures {

// The bold heading of a page or section.
QLabel* pageHeading(QWidget* parent, const QString& text);

// Sends the file with "Upload" and answers the stored file's id; empty when the upload did not succeed (an
// error answer's text is shown first). The call layer's own refusals (blank kind, missing file, over 5 MiB)
// are raised to the caller as RemoteError.
QString uploadPictureFile(AppContext& context, QWidget* parent, const QString& kind, const QString& title,
                          const QString& path, const QString& content);

}  // namespace pictures
