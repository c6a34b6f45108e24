#include "frame/uMain.h"

#include <QApplication>
#include <QMdiArea>

TFrmMain::TFrmMain(AppContext& context, QWidget* parent)
    : QMainWindow(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QApplication::applicationDisplayName());
    mdiArea = new QMdiArea(this);
    mdiArea->setViewMode(QMdiArea::TabbedView);
    setCentralWidget(mdiArea);
    resize(1024, 700);
}
