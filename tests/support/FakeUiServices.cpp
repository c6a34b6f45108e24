/*
 * Records what the program asks of its UI services in public lists and answers from queues a test
 * fills, so no window, message box or file dialog is ever shown. The constructor installs the
 * object as the program's services and the destructor uninstalls it, so it must outlive every call
 * the test makes. Each call has a fallback answer: defaults for messages, rejection for dialogs,
 * an empty name for file dialogs. clear() empties the records between steps but keeps the queued
 * answers, the callbacks and the progress caption and visibility.
 */
#include "FakeUiServices.h"

#include <QDialog>
#include <QTextDocument>

namespace testsupport {

FakeUiServices::FakeUiServices()
    : m_previous(&ui::services())
{
    ui::setServices(this);
}

FakeUiServices::~FakeUiServices()
{
    ui::setServices(nullptr);
}

// The message is recorded before any answer is chosen. Queued answers come first, then the
// callback, then the default: with an empty queue and no callback, Yes|No buttons answer Yes and
// Ok|Cancel answers Ok.
int FakeUiServices::showMessage(QWidget*, const ui::Message& message)
{
    messages.append(Shown{message.text, message.caption, message.icon, message.buttons});
    if (!answers.isEmpty())
        return answers.takeFirst();
    if (answer)
        return answer(message);
    if (message.buttons & ui::Yes)
        return ui::Yes;
    return ui::Ok;
}

// A dialog without an object name is recorded by its class name. Without a handler it is rejected
// unshown.
int FakeUiServices::execDialog(QDialog* dialog)
{
    dialogsRun.append(dialog->objectName().isEmpty() ? QString::fromLatin1(dialog->metaObject()->className())
                                                     : dialog->objectName());
    if (dialogHandler)
        return dialogHandler(dialog);
    return QDialog::Rejected;
}

void FakeUiServices::openUrl(const QUrl& url)
{
    urls.append(url);
}

void FakeUiServices::beep()
{
    ++beeps;
}

void FakeUiServices::exitProcess(int code)
{
    // Only the first code is kept, even a first code of 0, since the optional then holds a value.
    if (!exitCode)
        exitCode = code;
}

void FakeUiServices::showProgress(QWidget*, const QString& caption, int)
{
    progressCaption = caption;
    progressVisible = true;
}

void FakeUiServices::updateProgress(int value)
{
    progressValues.append(value);
}

void FakeUiServices::hideProgress()
{
    progressVisible = false;
}

QStringList FakeUiServices::texts() const
{
    QStringList out;
    for (const auto& m : messages)
        out << m.text;
    return out;
}

QString FakeUiServices::openFileName(QWidget*, const QString& caption, const QString&)
{
    // Each file dialog records its caption, then takes the front of its own queue. An empty queue
    // answers empty, as if the user cancelled.
    fileDialogsShown << caption;
    return openFileAnswers.isEmpty() ? QString() : openFileAnswers.takeFirst();
}

QStringList FakeUiServices::openFileNames(QWidget*, const QString& caption, const QString&)
{
    fileDialogsShown << caption;
    return openFilesAnswers.isEmpty() ? QStringList() : openFilesAnswers.takeFirst();
}

QString FakeUiServices::saveFileName(QWidget*, const QString& caption, const QString&, const QString&)
{
    fileDialogsShown << caption;
    return saveFileAnswers.isEmpty() ? QString() : saveFileAnswers.takeFirst();
}

void FakeUiServices::printPreview(QWidget*, const QTextDocument& document, const QString& caption)
{
    previews.append({caption, document.toPlainText()});
}

void FakeUiServices::clear()
{
    fileDialogsShown.clear();
    previews.clear();
    messages.clear();
    dialogsRun.clear();
    urls.clear();
    beeps = 0;
    exitCode.reset();
    progressValues.clear();
}

}  // namespace testsupport
