#include "remote/ProcessState.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace {
bool g_terminateRequested = false;
}

void RequestTerminate()
{
    g_terminateRequested = true;
    QCoreApplication::quit();
    // Unwind the modal dialogs from the innermost out; one that refuses to close ends the walk.
    QPointer<QWidget> previous;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == previous)
            break;
        previous = modal;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

bool TerminateRequested()
{
    return g_terminateRequested;
}

void ResetTerminateRequest()
{
    g_terminateRequested = false;
}
