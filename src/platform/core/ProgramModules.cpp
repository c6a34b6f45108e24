#include "platform/core/ProgramModules.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

QFunctionPointer moduleFunction(const char* name, const char* symbol, const QString& folder, QString* error)
{
    // QLibrary adds the platform's prefix and suffix. The library stays loaded when the object goes: what was made
    // from it lives on.
    QLibrary library(QDir(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder)
                         .filePath(QString::fromLatin1(name)));
    QFunctionPointer function = library.load() ? library.resolve(symbol) : nullptr;
    if (!function && error)
        *error = library.errorString();
    return function;
}

}  // namespace platform
