#pragma once
// What the dialogs that stand between the user and a lost session share: always on top and modal, they cannot be
// closed from the frame or with Esc (only the program's own shutdown takes them down that way), they hold the chat's
// worker threads while open, and their exit button stops those threads and ends the program.

#include <QDialog>

class IChatFacade;
namespace ui {
class UiServices;
}

class TSessionDialog : public QDialog {
    Q_OBJECT
public slots:
    void reject() override;

protected:
    TSessionDialog(IChatFacade* chat, ui::UiServices& services, int exitCode, QWidget* parent);

    void closeEvent(QCloseEvent* event) override;
    // Centred on the screen once the layout is in place.
    void centreOnScreen();
    // The session is valid again: the chat threads go on and the dialog closes.
    void resumeAndAccept();
    // Stops the chat threads and ends the program with the dialog's exit code; stays when they cannot be stopped.
    void exitProgram();

    IChatFacade* m_chat;
    ui::UiServices& m_services;

private:
    int m_exitCode;
};
