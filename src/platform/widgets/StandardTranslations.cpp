#include "platform/widgets/StandardTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

bool installStandardTranslations()
{
    static bool installed = false;
    if (installed || !qApp)
        return installed;
    auto* translator = new QTranslator(qApp);
    // "qt" pulls in the module catalogues of qtbase and the others that are installed.
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    installed = QCoreApplication::installTranslator(translator);
    return installed;
}

}  // namespace ui
