/*
 * Helpers for screenshot tests. saveScreenshot shows the widget if needed and saves a picture of
 * it. shownTexts collects the readable text of the visible children of a widget.
 */
#include "DialogDriver.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace testsupport {

bool saveScreenshot(QWidget* widget, const QString& name)
{
    const QString dir = QStringLiteral(ORVANE_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    // The widget is shown and events are processed before grab(), so layout and painting have
    // happened.
    if (!widget->isVisible())
        widget->show();
    QCoreApplication::processEvents();
    // The result reports whether the PNG file was written.
    return widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QStringList shownTexts(QWidget* root)
{
    QStringList texts;
    // Texts that are empty or only whitespace are left out.
    const auto add = [&texts](const QString& t) {
        if (!t.trimmed().isEmpty())
            texts << t;
    };
    const auto widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // Visibility is judged relative to root, so texts can be read even when root itself is not
        // shown.
        if (!w->isVisibleTo(root))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // This follows how the label draws its text: AutoText counts as rich only when the
            // text looks like markup, and rich text is reduced to what is actually drawn.
            const bool rich = l->textFormat() == Qt::RichText
                              || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
            add(rich ? QTextDocumentFragment::fromHtml(l->text()).toPlainText() : l->text());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            add(b->text());
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            add(e->text());
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            add(p->toPlainText());
        } else if (auto* x = qobject_cast<QTextEdit*>(w)) {
            add(x->toPlainText());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            add(g->title());
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        }
    }
    return texts;
}

}  // namespace testsupport
