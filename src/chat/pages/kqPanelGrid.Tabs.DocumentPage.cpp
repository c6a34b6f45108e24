/*
 * Shows a conversation's documents in a panel grid: one 50-px band per document row, holding the
 * car model, the number and the status, with a sub-band of 25-px part lines beneath it. The band
 * templates are set up once, in the constructor. fill reloads both memory tables from the reply
 * and reopens the grid. Each status label gets its text when its band is appended, read from the
 * current row of its table and worded by the document kind stored by the last fill.
 */
#include "chat/pages/kqPanelGrid.Tabs.DocumentPage.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/core/RpcTable.h"
#include "platform/widgets/Colors.h"

#include <QApplication>
#include <QClipboard>

namespace kq {

namespace {

// Marks status labels so the append handler sets text only on them.
const QString kStatusTag = QStringLiteral("status");

}  // namespace

// The status cell of a band: the status of the band's row of `rows` as text, centred, in the status colour.
void TDocumentPage::addStatusCell(TkqBandTemplate& band, const QRect& at, int fontSize, MemTable& rows)
{
    LabelSpec& status = band.addLabel(at);
    status.FontColor = infopage::kStatusColour;
    status.Alignment = Qt::AlignCenter;
    status.Font = infopage::font(fontSize);
    status.tags.ConstUserData1 = kStatusTag;
    // The handler captures the table by reference; both tables are members of this page. It runs
    // as each label is appended, so it reads STATUS from the table's current row at that moment
    // and uses m_kind as the last fill set it.
    band.OnAppenLabel = [this, &rows](TkqDBLable* label, TkqBand*) {
        if (label->tags.ConstUserData1 == kStatusTag)
            label->setText(chatpages::documentStatusText(m_kind, rows.value(u"STATUS").toString()));
    };
}

TDocumentPage::TDocumentPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DocumentPage"));
    ui::fillBackground(this, infopage::kPageColour);
    // The header's column widths of 163, 50 and 80 line up with the part-line labels, which end at
    // x 163, 213 and 291.
    FOrderlistpanel = infopage::makeHeader(this, QRect(0, 0, infopage::kWidth - 1, 24),
                                           {{QStringLiteral("KQ配件名称"), 163}, {QStringLiteral("数量"), 50},
                                            {QStringLiteral("状态"), 80}});
    FOrderlistgrid = infopage::makeGridBox(this, QRect(0, 25, infopage::kWidth, 429), &FOrderlistkbmtablemaster, 3);
    FOrderlistgrid.grid->setObjectName(QStringLiteral("FOrderlistgrid"));
    setUpTemplates();
}

TDocumentPage::~TDocumentPage()
{
    // Deleting the grid box in the destructor body removes it before the member tables are
    // destroyed; child widgets would otherwise be deleted only afterwards, by QWidget's
    // destructor.
    delete FOrderlistgrid.box;
}

void TDocumentPage::setUpTemplates()
{
    // Band width inside the grid, used to lay out the document band's labels from the right edge.
    const int w = infopage::kWidth - 3;
    TkqBandTemplate& d = FOrderlistgrid.grid->gFirstBand();
    infopage::rowBand(d, &FOrderlistkbmtablemaster, QStringLiteral("DocEntry"), 50);
    d.CountUserData1 = QStringLiteral("Order");
    d.style.BorderLine = blLeft | blTop | blBottom;
    d.style.BorderColor = QColor(192, 192, 192);
    d.ShowTreeBtn = true;
    // The labels start at x 30, leaving room for the tree button. The model fills the top 25 px;
    // the number and the status share the lower 25 px.
    LabelSpec& model = d.addLabel(QRect(30, 0, w - 31, 25));
    model.kqFieldName = QStringLiteral("Name");
    model.FieldCaption = QStringLiteral("车型:");
    model.Font = infopage::font(10);
    // Width w − 111 makes the number end at w − 81, where the status cell starts.
    LabelSpec& number = d.addLabel(QRect(30, 25, w - 111, 25));
    number.kqFieldName = QStringLiteral("DocNum");
    number.Font = infopage::font(10);
    number.Cursor = Qt::IBeamCursor;
    number.Hint = QStringLiteral("双击复制单号");
    // A double click on the number copies the label's text to the clipboard.
    number.events.OnDblClick = [](QObject* sender) {
        if (auto* l = qobject_cast<TkqDBLable*>(sender))
            QApplication::clipboard()->setText(l->text());
    };
    addStatusCell(d, QRect(w - 81, 25, 80, 25), 10, FOrderlistkbmtablemaster);

    TkqBandTemplate& p = d.subBand();
    // Part lines come from FOrderlistkbmtable and are tied to their document through the key
    // fields set below.
    infopage::rowBand(p, &FOrderlistkbmtable, QStringLiteral("DocEntry"), 25);
    p.KeyField = QStringLiteral("InquiryID");
    p.KeyFieldParent = QStringLiteral("DocEntry");
    p.CountUserData1 = QStringLiteral("Part");
    p.style.BorderLine = blLeft | blBottom;
    p.style.BorderColor = QColor(210, 210, 210);
    LabelSpec& name = p.addLabel(QRect(25, 0, 138, 25));
    name.kqFieldName = QStringLiteral("Name");
    name.Font = infopage::font(9);
    LabelSpec& num = p.addLabel(QRect(163, 0, 50, 25));
    num.kqFieldName = QStringLiteral("Num");
    num.Alignment = Qt::AlignCenter;
    num.Font = infopage::font(9);
    addStatusCell(p, QRect(213, 0, 78, 25), 9, FOrderlistkbmtable);
}

void TDocumentPage::fill(const rpc::Table& documents, const rpc::Table& lines)
{
    // The grid is closed before either table is reloaded.
    FOrderlistgrid.grid->close();
    // The kind is taken first, so the status texts built while the grid opens use the new
    // documents' kind.
    m_kind = chatpages::documentKind(documents);
    rpc::tableToMemTable(lines, FOrderlistkbmtable);
    rpc::tableToMemTable(documents, FOrderlistkbmtablemaster);
    FOrderlistkbmtablemaster.first();
    // Opens only when there is a document, the lines table has fields, and loading did not already
    // build a band.
    if (!FOrderlistkbmtablemaster.isEmpty() && FOrderlistkbmtable.fieldCount() > 0 && !FOrderlistgrid.grid->firstBand())
        FOrderlistgrid.grid->open();
}

}  // namespace kq
