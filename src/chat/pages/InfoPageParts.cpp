/*
 * Builds the shared pieces of a conversation's information pages: fonts taken from the message
 * style, a box holding a grid and its pager, white row bands and a column header.
 */
#include "chat/pages/InfoPageParts.h"

#include "chat/kqChat.Base.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/widgets/Colors.h"

#include <QLabel>

namespace kq::infopage {

QFont font(int pointSize, bool bold)
{
    QFont f = chat::MessageStyles::font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

GridBox makeGridBox(QWidget* parent, const QRect& geometry, MemTable* table, int maxRow)
{
    GridBox g;
    g.box = new QWidget(parent);
    g.box->setGeometry(geometry);
    g.grid = new TkqPanelGrid(g.box);
    // The grid leaves 26 pixels at the bottom of the box for the pager, which starts hidden.
    g.grid->setGeometry(0, 0, geometry.width(), geometry.height() - 26);
    g.grid->style().Color = kPageColour;
    g.grid->MaxRow = maxRow;
    g.grid->LockHeight = true;
    g.grid->Topwidth = 1;
    g.grid->Leftwidth = 1;
    g.grid->setMasterDataSource(table);
    g.pager = new TkqBtnPanel(g.box);
    g.pager->setPanelGrid(g.grid);
    g.pager->hide();
    return g;
}

void rowBand(TkqBandTemplate& t, MemTable* table, const QString& guidField, int height)
{
    t.DataSource = table;
    t.GuidField = guidField;
    t.Left = 1;
    // Left 1 and width kWidth - 3 keep the band inside the grid's 1-pixel left border.
    t.Width = kWidth - 3;
    t.Height = height;
    t.style.Color = QColor(255, 255, 255);
}

QWidget* makeHeader(QWidget* parent, const QRect& geometry, const QList<HeaderColumn>& columns)
{
    auto* header = new QWidget(parent);
    header->setGeometry(geometry);
    ui::fillBackground(header, kHeaderColour);
    // Labels sit side by side, each starting where the one before it ends: widths 100 and 80 put
    // the second label at x 100.
    int left = 0;
    for (const HeaderColumn& c : columns) {
        auto* l = new QLabel(c.text, header);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(font(10));
        l->setGeometry(left, 0, c.width, geometry.height());
        // No right border, so neighbouring labels share one grey line instead of drawing two.
        l->setStyleSheet(QStringLiteral("border: 1px solid #9a9a9a; border-right: none;"));
        left += c.width;
    }
    // The last label gets its right border back. With no columns, value(-1) gives null and nothing
    // changes.
    if (auto* last = header->findChildren<QLabel*>().value(columns.size() - 1))
        last->setStyleSheet(QStringLiteral("border: 1px solid #9a9a9a;"));
    return header;
}

}  // namespace kq::infopage
