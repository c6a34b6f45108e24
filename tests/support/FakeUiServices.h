#pragma once
// Stand-in for the UI services in tests: records every message, answers questions, drives modal dialogs
// through a callback and catches the exit code without ending the test process.

#include "platform/widgets/UiServices.h"

#include <QList>
#include <QUrl>
#include <functional>
#include <optional>

namespace testsupport {

class FakeUiServices : public ui::UiServices {
public:
    struct Shown {
        QString text;
        QString caption;
        ui::Icon icon;
        int buttons;
    };

    // Installs itself as the program's services for its lifetime.
    FakeUiServices();
    ~FakeUiServices() override;

    int showMessage(QWidget* parent, const ui::Message& message) override;
    int execDialog(QDialog* dialog) override;
    void openUrl(const QUrl& url) override;
    void beep() override;
    void exitProcess(int code) override;
    void showProgress(QWidget* parent, const QString& caption, int maximum) override;
    void updateProgress(int value) override;
    void hideProgress() override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& filter) override;
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                         const QString& filter) override;
    void printPreview(QWidget* parent, const QTextDocument& document, const QString& caption) override;

    // Answers for message boxes: taken from the front of the queue; when empty, `answer` decides; by default
    // Yes where offered, else Ok.
    QList<int> answers;
    std::function<int(const ui::Message&)> answer;
    // Drives a modal dialog; by default the dialog is rejected without being shown.
    std::function<int(QDialog*)> dialogHandler;

    QList<Shown> messages;
    QList<QString> dialogsRun;  // object names (or class names) of the dialogs run
    // File dialogs: each answers the front of its queue (empty: the user cancelled) and records its caption.
    QStringList openFileAnswers;
    QList<QStringList> openFilesAnswers;
    QStringList saveFileAnswers;
    QStringList fileDialogsShown;
    // Print previews: the caption and the plain text of each document shown.
    QList<std::pair<QString, QString>> previews;
    QList<QUrl> urls;
    int beeps = 0;
    std::optional<int> exitCode;
    QList<int> progressValues;
    QString progressCaption;
    bool progressVisible = false;

    QStringList texts() const;
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    void clear();

private:
    ui::UiServices* m_previous = nullptr;
};

}  // namespace testsupport
