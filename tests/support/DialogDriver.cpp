#include "DialogDriver.h"

#include <QDir>
#include <QPixmap>

namespace testsupport {

bool saveScreenshot(QWidget* widget, const QString& name)
{
    const QString dir = QStringLiteral(ORVANE_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    if (!widget->isVisible())
        widget->show();
    QCoreApplication::processEvents();
    return widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace testsupport
