#include "chat/pages/ChatPageTools.h"

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace chatpages {

QString calculatorProgram()
{
    // A setting, since the system's calculator has a different name on every desktop.
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("orvane"), QStringLiteral("orvane"));
    const QString configured = s.value(QStringLiteral("Chat/Calculator"), QStringLiteral("gnome-calculator")).toString();
    return configured.isEmpty() ? QString() : QStandardPaths::findExecutable(configured);
}

PageTools& tools()
{
    static PageTools current = [] {
        PageTools t;
        t.startCalculator = [] {
            const QString program = calculatorProgram();
            return !program.isEmpty() && QProcess::startDetached(program, {});
        };
        return t;
    }();
    return current;
}

}  // namespace chatpages
