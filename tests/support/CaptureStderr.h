#pragma once
// What a routine writes to the process's standard error while it runs (the debug log writes there).

#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace testsupport {

inline QByteArray captureStderr(const std::function<void()>& action)
{
    QTemporaryFile file;
    if (!file.open())
        return "<no temp file>";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(file.handle(), STDERR_FILENO);
    action();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    QFile reader(file.fileName());
    reader.open(QIODevice::ReadOnly);
    return reader.readAll();
}

}  // namespace testsupport
