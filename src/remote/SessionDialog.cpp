#include "remote/SessionDialog.h"

#include "platform/widgets/Colors.h"
#include "platform/widgets/UiServices.h"
#include "remote/IChatFacade.h"
#include "remote/ProcessState.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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

QLabel* TSessionDialog::noticeLabel(const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("lblNotice"));
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #B4281E;"));
    return label;
}

QHBoxLayout* TSessionDialog::buttonRow(QPushButton*& action, const QString& actionText, const QString& actionName,
                                       QPushButton*& exit)
{
    action = new QPushButton(actionText, this);
    action->setObjectName(actionName);
    action->setDefault(true);
    action->setMinimumSize(96, 30);
    exit = new QPushButton(QStringLiteral("退出系统"), this);
    exit->setObjectName(QStringLiteral("btnExit"));
    // Enter presses the button that has the focus: while "退出系统" has it, it is the one drawn as the default.
    exit->setMinimumSize(96, 30);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(action);
    buttons->addSpacing(8);
    buttons->addWidget(exit);
    return buttons;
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
