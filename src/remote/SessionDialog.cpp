#include "remote/SessionDialog.h"

#include "platform/widgets/Colors.h"
#include "platform/widgets/UiServices.h"
#include "remote/IChatFacade.h"
#include "remote/ProcessState.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

TSessionDialog::TSessionDialog(IChatFacade* chat, ui::UiServices& services, int exitCode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_chat(chat)
    , m_services(services)
    , m_exitCode(exitCode)
{
    setModal(true);
    ui::fillBackground(this, Qt::white);
    if (m_chat)
        m_chat->SuspendThreads();
}

void TSessionDialog::centreOnScreen()
{
    setFixedSize(sizeHint());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSessionDialog::resumeAndAccept()
{
    if (m_chat)
        m_chat->ResumeThreads();
    accept();
}

void TSessionDialog::exitProgram()
{
    try {
        if (m_chat)
            m_chat->ChatThreadClose();
    } catch (...) {
        return;  // the threads could not be stopped: stay
    }
    m_services.exitProcess(m_exitCode);
    // Only reached where ending the process was intercepted (tests): the dialog is done all the same.
    done(QDialog::Rejected);
}

void TSessionDialog::reject()
{
    // Esc does nothing; only the program's own shutdown takes the dialog down this way.
    if (TerminateRequested())
        QDialog::reject();
}

void TSessionDialog::closeEvent(QCloseEvent* event)
{
    if (TerminateRequested())
        QDialog::closeEvent(event);
    else
        event->ignore();
}
