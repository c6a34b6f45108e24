/*
 * Starts the first installed program of a list, and holds the one page-tools set, built on first
 * use.
 */
#include "chat/pages/ChatPageTools.h"

#include <QProcess>
#include <QStandardPaths>

namespace chatpages {

bool startFirstInstalled(const QStringList& programs)
{
    for (const QString& name : programs) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return QProcess::startDetached(path, {});
    }
    return false;
}

PageTools& tools()
{
    static PageTools current;
    return current;
}

}  // namespace chatpages
