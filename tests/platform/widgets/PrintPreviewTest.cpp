// The print preview of the program's own services: Qt's preview dialog, which comes from a module loaded the first
// time, shows the document under the caption the form gives.

#include "platform/widgets/UiServices.h"

#include <QApplication>
#include <QDialog>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(PrintPreview, OpensThePreviewDialogUnderTheCaption)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("询价单"));
    QString title;
    bool preview = false;
    // The preview is modal: look at it from the event loop it runs, then close it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                title = d->windowTitle();
                preview = d->inherits("QPrintPreviewDialog");
                d->reject();
            }
    });
    poll.start(20);
    ui::services().printPreview(nullptr, document, QStringLiteral("打印询价单"));
    poll.stop();
    EXPECT_TRUE(preview);
    EXPECT_EQ(title, QStringLiteral("打印询价单"));
}

}  // namespace
