#pragma once
// The print preview lives in a module of its own (liborvane_printpreview.so beside the program), loaded the first
// time a document is previewed: Qt Print Support is then no library the program names, and the start does not pay
// for it. Only Qt and this header lie between the program and the module.

class QString;
class QTextDocument;
class QWidget;

namespace printpreview {

// The module's one export: `extern "C" void orvane_print_preview(QWidget* parent, const QTextDocument& document,
// const QString& caption)` shows the document in the print preview, modally; the user prints from there.
using ShowPrintPreview = void (*)(QWidget* parent, const QTextDocument& document, const QString& caption);
inline constexpr char kShowPrintPreviewSymbol[] = "orvane_print_preview";
inline constexpr char kPrintPreviewModuleName[] = "orvane_printpreview";

}  // namespace printpreview
