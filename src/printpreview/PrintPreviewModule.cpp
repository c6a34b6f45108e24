// The print preview module (see PrintPreview.h): Qt's print preview dialog over a document. It links Qt only.

#include "printpreview/PrintPreview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

extern "C" Q_DECL_EXPORT void orvane_print_preview(QWidget* parent, const QTextDocument& document,
                                                   const QString& caption)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, parent);
    if (!caption.isEmpty())
        preview.setWindowTitle(caption);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&document](QPrinter* target) { document.print(target); });
    preview.exec();
}
