#pragma once
// The printed enquiry: a data-only template filled with the enquiry's head and its parts, shown in the print
// preview. A template is HTML with placeholders and nothing else runs: "{{DocNum}}", "{{CarTypeName}}",
// "{{VIN}}" and "{{CustName}}" take the enquiry's values, and the block between "{{#parts}}" and "{{/parts}}"
// is repeated for each part with the part's fields ("{{SerialNo}}", "{{PartName}}", "{{CstQlt}}", …). Every value
// is inserted as text (escaped), never as markup; a placeholder without a value is left empty. The document
// loads no resource of any kind (no pictures, no style sheets from files or the network), so a template the
// server sends can show only what it contains and the data put into it.
//
// The server may send a template ("GetInquiryDocumentsNew" 21, FileCont as UTF-8); without one the program's own
// layout prints.

#include <QHash>
#include <QList>
#include <QString>
#include <QTextDocument>

#include <memory>

class MemTable;

namespace enquiryprint {

struct Variables {
    QString DocNum;
    QString CarTypeName;
    QString VIN;
    QString CustName;
};

// One part row: field name -> text.
using Row = QHash<QString, QString>;

// The program's own layout.
QString defaultTemplate();
// The template a reply carried (FileCont as UTF-8), or the program's own when it carried none.
QString templateText(const QByteArray& fileCont);

// The filled template.
QString render(const QString& templ, const Variables& vars, const QList<Row>& rows);

// The parts of one enquiry from the list's part table (all its rows and fields: the filter the cards left is
// cleared), with the quality id replaced by its name.
QList<Row> partRows(MemTable& parts, const QString& enquiryId);

// A document that never loads a resource.
class DataOnlyDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

std::unique_ptr<QTextDocument> document(const QString& html);

}  // namespace enquiryprint
