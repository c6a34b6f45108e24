#pragma once
// Parts of the program that bring big libraries of their own (Qt Charts for the dashboard's chart, Qt Print Support
// for the print preview, OpenJPEG for JPEG 2000 pictures) are modules beside the program, loaded when first used:
// every library the program names is loaded and bound at each start, before the login window can show.

#include <QLibrary>
#include <QString>

namespace platform {

// The function `symbol` of the module `name` (lib<name>.so) in `folder`, the program's own folder when empty. The
// module stays loaded. Null when the module or the function can't be found, with the reason in *error.
QFunctionPointer moduleFunction(const char* name, const char* symbol, const QString& folder = QString(),
                                QString* error = nullptr);

}  // namespace platform
