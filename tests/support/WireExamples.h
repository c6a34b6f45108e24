#pragma once
// The wire examples both sides are tested against live in tests/wire/data; a test program reads them through
// this one helper so the folder is named in one place. An example that cannot be read comes back empty, which the
// decoding assertions then report.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

inline QByteArray wireExample(const char* name)
{
    QFile f(QStringLiteral(ORVANE_SOURCE_DIR "/tests/wire/data/") + QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace testsupport
