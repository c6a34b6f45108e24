#pragma once
// TFrmMain: the main window with its tabbed MDI area. A placeholder until the ribbon window lands.

#include <QMainWindow>

struct AppContext;
class QMdiArea;

class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmMain(AppContext& context, QWidget* parent = nullptr);

    QMdiArea* mdiArea = nullptr;

private:
    AppContext& m_context;
};
