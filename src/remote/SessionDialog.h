#pragma once
// What the dialogs that stand between the user and a lost session share: always on top and modal, they cannot be
// closed from the frame or with Esc (only the program's own shutdown takes them down that way), they hold the chat's
// worker threads while open, and their exit button stops those threads and ends the program.

#include <QDialog>

class IChatFacade;
class QHBoxLayout;
class QLabel;
class QPushButton;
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
    // The notice at the head, in the dialogs' red bold.
    QLabel* noticeLabel(const QString& text);
    // The row of buttons at the foot: the dialog's own action (the default button) and "退出系统", both made here.
    QHBoxLayout* buttonRow(QPushButton*& action, const QString& actionText, const QString& actionName,
                           QPushButton*& exit);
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
