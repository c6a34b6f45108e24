/*
 * Implements UiServices over Qt widgets and chooses between it and an installed replacement.
 * showMessage builds a QMessageBox with Chinese button labels from the Button bitmask and maps the
 * clicked button back to a Button. messageDlg, showInfoBox and askYesNo all go through the virtual
 * showMessage, so an installed fake sees them too. services() returns the object given to
 * setServices, else a function-local RealUiServices. At most one progress window exists at a time,
 * held through a QPointer.
 */
#include "platform/widgets/UiServices.h"

#include "platform/core/ProgramModules.h"
#include "platform/widgets/WindowPlacement.h"
#include "printpreview/PrintPreview.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPointer>
#include <QPushButton>

#include <cstdlib>

namespace ui {

namespace {

struct ButtonText {
    Button button;
    const char16_t* text;
    QMessageBox::ButtonRole role;
};

// Table order is the order buttons are added, and it decides which one is "first". For example,
// Yes | No adds 是 and then 否.
constexpr ButtonText kButtons[] = {
    {Yes, u"是", QMessageBox::YesRole},       {No, u"否", QMessageBox::NoRole},
    {Ok, u"确定", QMessageBox::AcceptRole},   {Cancel, u"取消", QMessageBox::RejectRole},
    {Abort, u"中止", QMessageBox::RejectRole}, {Retry, u"重试", QMessageBox::AcceptRole},
    {Ignore, u"忽略", QMessageBox::AcceptRole},
};

class RealUiServices final : public UiServices {
public:
    int showMessage(QWidget* parent, const Message& message) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(message.caption.isEmpty() ? applicationTitle() : message.caption);
        box.setText(displayText(message.text));
        switch (message.icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Error: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        }
        // Maps each added button to its Button value, so the click can be translated back after
        // exec.
        QHash<QAbstractButton*, int> ids;
        QAbstractButton* first = nullptr;
        for (const auto& b : kButtons) {
            if (!(message.buttons & b.button))
                continue;
            QPushButton* pb = box.addButton(QString::fromUtf16(b.text), b.role);
            ids.insert(pb, b.button);
            if (!first)
                first = pb;
            if (message.defaultButton == b.button)
                box.setDefaultButton(pb);
            // Escape answers with Cancel or No, or with Ok in a box offering only Ok. The loop
            // follows table order, so when both No and Cancel are offered, Cancel is set last and
            // wins.
            if (b.button == Cancel || b.button == No || (message.buttons == Ok && b.button == Ok))
                box.setEscapeButton(pb);
        }
        // With no default given, the first button in table order is the default; for Ok | Cancel
        // that is Ok.
        if (message.defaultButton == NoButton && first)
            box.setDefaultButton(qobject_cast<QPushButton*>(first));
        fitTitle(&box);
        box.exec();
        // A click that maps to no added button falls back to Cancel if offered, else No, else Ok.
        // For example, Abort | Retry falls back to Ok.
        return ids.value(box.clickedButton(), message.buttons & Cancel ? Cancel : (message.buttons & No ? No : Ok));
    }

    int execDialog(QDialog* dialog) override
    {
        // A dialog taller than a small screen would hide its own buttons below the screen's edge.
        fitBeforeShowing(dialog);
        return dialog->exec();
    }

    void openUrl(const QUrl& url) override { QDesktopServices::openUrl(url); }

    void beep() override { QApplication::beep(); }

    QString openFileName(QWidget* parent, const QString& caption, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    }

    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& filter) override
    {
        return QFileDialog::getOpenFileNames(parent, caption, QString(), filter);
    }

    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                         const QString& filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, suggestedName, filter);
    }

    void printPreview(QWidget* parent, const QTextDocument& document, const QString& caption) override
    {
        // The preview and Qt Print Support come from a module, loaded the first time.
        static QString error;
        // The function-local static resolves the module once. A failed load is not retried: each
        // later call shows the error box with the text captured on that first attempt.
        static const auto show = reinterpret_cast<printpreview::ShowPrintPreview>(platform::moduleFunction(
            printpreview::kPrintPreviewModuleName, printpreview::kShowPrintPreviewSymbol, QString(), &error));
        if (show)
            show(parent, document, caption);
        else
            showMessage(parent, Message{QStringLiteral("无法打开打印预览：") + error, caption, Icon::Error});
    }

    void exitProcess(int code) override
    {
        // std::exit does not return and does not unwind the stack, so windows living on the stack
        // are never destroyed. Closing all windows first gives each one its close event.
        QApplication::closeAllWindows();
        std::exit(code);
    }

    void showProgress(QWidget* parent, const QString& caption, int maximum) override
    {
        // A second showProgress replaces the first window rather than stacking another on top of
        // it.
        hideProgress();
        // The caption is the window's title; the window itself asks the user to wait, the bar shows the percentage.
        m_progress = new QProgressDialog(QStringLiteral("请稍候..."), QString(), 0, maximum, parent);
        m_progress->setWindowTitle(caption);
        m_progress->setWindowModality(Qt::ApplicationModal);
        // A minimum duration of 0 means the window appears at once instead of waiting out Qt's
        // delay. With no cancel button, the user cannot abandon the load.
        m_progress->setMinimumDuration(0);
        m_progress->setCancelButton(nullptr);
        m_progress->setValue(0);
        m_progress->show();
    }

    void updateProgress(int value) override
    {
        if (m_progress)
            m_progress->setValue(value);
    }

    void hideProgress() override
    {
        if (m_progress) {
            m_progress->hide();
            // The window is deleted on return to the event loop. If its parent deletes it first,
            // the QPointer turns null, so updateProgress and hideProgress skip it.
            m_progress->deleteLater();
            m_progress = nullptr;
        }
    }

private:
    QPointer<QProgressDialog> m_progress;
};

// This pointer is not owned; when it is null, services() falls back to the real implementation.
UiServices* g_installed = nullptr;

UiServices& realServices()
{
    // Constructed on the first call that finds nothing installed, and destroyed at program exit.
    static RealUiServices real;
    return real;
}

}  // namespace

int UiServices::messageDlg(const QString& text, Icon icon, int buttons, QWidget* parent)
{
    // An empty caption makes showMessage use applicationTitle(), and NoButton makes the first
    // offered button the default.
    return showMessage(parent, Message{text, QString(), icon, buttons, NoButton});
}

void UiServices::showInfoBox(const QString& text, QWidget* parent)
{
    showMessage(parent, Message{text, QStringLiteral("提示"), Icon::Information, Ok, Ok});
}

bool UiServices::askYesNo(const QString& text, const QString& caption, QWidget* parent, int defaultButton)
{
    // Only a Yes click yields true; Escape or closing the box answers No.
    return showMessage(parent, Message{text, caption, Icon::Question, Yes | No, defaultButton}) == Yes;
}

QString applicationTitle()
{
    return QStringLiteral("青枫鹿系统 - 客户端");
}

UiServices& services()
{
    return g_installed ? *g_installed : realServices();
}

void setServices(UiServices* services)
{
    g_installed = services;
}

QString displayText(const QString& text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // "\r\n" must be replaced first. Otherwise "a\r\nb" would become "a\n\nb", two line breaks
    // instead of one.
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

}  // namespace ui
