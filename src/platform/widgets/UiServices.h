#pragma once
// The one place that talks to the user outside a form's own controls: message boxes, modal dialogs, the
// progress window, the file dialogs, the print preview, the browser, the mail beep and ending the process. Forms get it from their context;
// tests install FakeUiServices (tests/support) to read every text shown and to answer for the user.

#include <QString>
#include <QStringList>
#include <QUrl>

class QDialog;
class QTextDocument;
class QWidget;

namespace ui {

enum class Icon { None, Information, Warning, Error, Question };

enum Button : int {
    NoButton = 0x00,
    Ok = 0x01,
    Cancel = 0x02,
    Yes = 0x04,
    No = 0x08,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
};

struct Message {
    QString text;     // a "\r" in the text is a line break when shown
    QString caption;  // empty: the application title
    Icon icon = Icon::Information;
    int buttons = Ok;
    int defaultButton = NoButton;  // NoButton: the first of the buttons
};

// Results of the program's modal forms: a form left by saving or choosing ends with Ok, one left without a change
// by its cancel button ends with Cancel (closing it from its frame gives QDialog::Rejected, which is 0).
namespace modal {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
}  // namespace modal

// Exit codes handed to exitProcess. Linux shows only the low 8 bits in the process status
// (999 arrives as 231 and 9999 as 15); the codes stay distinct after that.
namespace exitcode {
inline constexpr int Normal = 0;
inline constexpr int SelfUpdate = 1;
inline constexpr int Maintenance = 99;
inline constexpr int UpdateFolder = 999;
inline constexpr int ReconnectExit = 9999;
}  // namespace exitcode

class UiServices {
public:
    virtual ~UiServices() = default;

    // Shows a modal message box; returns the button chosen (one of Button).
    virtual int showMessage(QWidget* parent, const Message& message) = 0;
    // Runs a dialog modally; returns its result code (QDialog::Accepted / Rejected or a custom code).
    virtual int execDialog(QDialog* dialog) = 0;
    virtual void openUrl(const QUrl& url) = 0;
    virtual void beep() = 0;
    // Ends the process with the code. The real one does not return; the fake records the code and returns,
    // so callers return right after calling it.
    virtual void exitProcess(int code) = 0;

    // The progress window shown during long loads: `caption` as its title, the text "请稍候..." and a bar with
    // its percentage.
    virtual void showProgress(QWidget* parent, const QString& caption, int maximum) = 0;
    virtual void updateProgress(int value) = 0;
    virtual void hideProgress() = 0;

    // The system's file dialogs. `filter` as Qt writes it ("图片 (*.jpg *.png)"); empty when the user cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& filter) = 0;
    virtual QStringList openFileNames(QWidget* parent, const QString& caption, const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                                 const QString& filter) = 0;
    // Shows a document in the print preview, modally; the user prints from there.
    virtual void printPreview(QWidget* parent, const QTextDocument& document, const QString& caption) = 0;

    // Conveniences over showMessage.
    // The standard dialog captioned with the application title.
    int messageDlg(const QString& text, Icon icon = Icon::Information, int buttons = Ok, QWidget* parent = nullptr);
    // Information box captioned "提示" with one OK button.
    void showInfoBox(const QString& text, QWidget* parent = nullptr);
    // Question with 是/否; true when the user chose Yes.
    bool askYesNo(const QString& text, const QString& caption, QWidget* parent = nullptr, int defaultButton = Yes);
};

// The services installed for the whole program (the real ones unless a test installed others).
UiServices& services();

// The program's title: the caption of the login form and the main window, and of a message box that names none.
// Never the application's display name: the window system appends a display name to every window title, which
// would turn "提示" into "提示 — 青枫鹿系统 - 客户端".
QString applicationTitle();
// Installs services (not owned); nullptr restores the real ones.
void setServices(UiServices* services);

// Turns the system's "\r" and "\r\n" line breaks into the "\n" that Qt shows.
QString displayText(const QString& text);

}  // namespace ui
