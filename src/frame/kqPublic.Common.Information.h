#pragma once
// TFrmInformation ("系统信息"): a notice shown modally, such as the announcement the main window picks to show
// by itself after the login. The caller sets DisplayCaption and DisplayText, then runs it.

#include <QDialog>

class QPushButton;
class QTextBrowser;

class TFrmInformation : public QDialog {
    Q_OBJECT
public:
    explicit TFrmInformation(QWidget* parent = nullptr);

    QString DisplayCaption;  // replaces the caption when not blank
    QString DisplayText;     // plain text

    // Runs at every activation: puts the text in with 1.5 line spacing and sets the caption.
    void FormActivate();

    QTextBrowser* redtMsg = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
};
