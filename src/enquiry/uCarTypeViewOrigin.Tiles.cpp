// The tiles of the library browser's brand and car-type pages, rebuilt for every page shown.

#include "enquiry/LibraryPaging.h"
#include "enquiry/LibraryWidgets.h"
#include "enquiry/uCarTypeViewOrigin.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/UiServices.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>

namespace {

// Pairs each row's name column with its "rowid" value, in table order; a table with no records
// gives an empty list.
QList<library::NumberedName> numbered(const MemTable& table, QStringView nameColumn)
{
    QList<library::NumberedName> out;
    for (int r = 0; r < table.recordCount(); ++r)
        out.append({table.value(r, nameColumn).toString(), table.value(r, u"rowid").toLongLong()});
    return out;
}

// A fresh content widget for a scroll box; the old tiles go with the old one.
QWidget* freshContent(QScrollArea* area, int width, int height)
{
    // Updates stay off until the caller has placed every tile and set this widget, so the page is
    // painted once.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("tiles"));
    content->setUpdatesEnabled(false);
    content->setFixedSize(width, height);
    ui::fillBackground(content, Qt::white);
    // Deleting the old content also deletes its tiles and with them their click connections; when
    // the box holds no widget this deletes a null pointer, which does nothing.
    delete area->takeWidget();
    return content;
}

}  // namespace

void TFrmCarTypeViewOrigin::ShowBrandTiles(int page)
{
    // An inactive table draws nothing and leaves the old tiles and shown page as they were.
    if (!kbmtblBrand.active())
        return;
    services().updateProgress(60);
    // tileRows returns the names of the asked page cut into rows of kBrandsPerRow.
    const QList<QStringList> rows =
        library::tileRows(numbered(kbmtblBrand, u"Brand"), page, library::kBrandsPerPage, library::kBrandsPerRow);
    services().updateProgress(80);
    // Width is the x of the last column plus the 206 wide tile and a 24 margin; height is the y
    // where a row after the last one would start.
    QWidget* content = freshContent(scbBrand, library::brandTilePos(0, library::kBrandsPerRow - 1).x() + 206 + 24,
                                    library::brandTilePos(int(rows.size()), 0).y());
    const QPixmap picture = libraryart::brandPicture();
    for (int i = 0; i < rows.size(); ++i)
        for (int j = 0; j < rows[i].size(); ++j) {
            const QString brand = rows[i][j];
            auto* tile = new QFrame(content);
            tile->setObjectName(QStringLiteral("brandTile"));
            tile->setGeometry(QRect(library::brandTilePos(i, j), QSize(206, 128)));
            auto* pic = new ClickLabel(tile);
            pic->setGeometry(0, 0, 206, 86);
            pic->setFrameShape(QFrame::Box);
            pic->setStyleSheet(QStringLiteral("border:1px solid #DDE3EA;"));
            pic->setPixmap(picture);
            auto* name = new ClickLabel(tile);
            name->setObjectName(QStringLiteral("lblBrand"));
            name->setGeometry(0, 101, 206, 22);
            name->setAlignment(Qt::AlignCenter);
            name->setText(brand);
            name->setFont(libraryart::tileFont(11, true));
            name->setStyleSheet(QStringLiteral("color:#808080;"));
            // Picture and name share tooltip and click; the brand is captured by value, so the
            // handler still works after rows is gone.
            for (ClickLabel* l : {pic, name}) {
                l->setToolTip(brand);
                connect(l, &ClickLabel::clicked, this, [this, brand] { chooseBrand(brand); });
            }
        }
    scbBrand->setWidget(content);
    content->setUpdatesEnabled(true);
    // Kept so pageChosen can put the pager back on this page after a failed load.
    m_brandPageShown = page;
}

void TFrmCarTypeViewOrigin::ShowCarTypeTiles(int page)
{
    if (!kbmtblCarType.active())
        return;
    services().updateProgress(60);
    const QList<QStringList> rows = library::tileRows(numbered(kbmtblCarType, u"CarType"), page,
                                                      library::kCarTypesPerPage, library::kCarTypesPerRow);
    services().updateProgress(80);
    QWidget* content = freshContent(scbCarType, library::carTypeTilePos(0, library::kCarTypesPerRow - 1).x() + 315 + 12,
                                    library::carTypeTilePos(int(rows.size()), 0).y());
    const QPixmap picture = libraryart::carPicture();
    QFont nameFont = libraryart::tileFont(10, true);
    // The pixel size replaces whatever size tileFont set, so text size does not follow the
    // screen's DPI.
    nameFont.setPixelSize(14);
    QFont linkFont = libraryart::tileFont(9, false);
    linkFont.setPixelSize(12);
    for (int i = 0; i < rows.size(); ++i)
        for (int j = 0; j < rows[i].size(); ++j) {
            const QString carType = rows[i][j];
            auto* tile = new QFrame(content);
            tile->setObjectName(QStringLiteral("carTypeTile"));
            tile->setGeometry(QRect(library::carTypeTilePos(i, j), QSize(315, 125)));
            tile->setStyleSheet(QStringLiteral("#carTypeTile { border:1px solid #DDE3EA; background:#FFFFFF; }"));
            auto* pic = new QLabel(tile);
            pic->setGeometry(0, 17, 110, 90);
            pic->setPixmap(picture);
            auto* name = new QLabel(carType, tile);
            name->setObjectName(QStringLiteral("lblCarType"));
            name->setGeometry(120, 13, 190, 20);
            name->setFont(nameFont);
            // The car type's versions by direct comparison of the name (a quote in it is just a character).
            int links = 0;
            // The whole sale table is scanned for each tile, stopping after kLinksPerCarType
            // matches; saleLinkTop places each link by its index.
            for (int r = 0; r < kbmtblCarTypeSale.recordCount() && links < library::kLinksPerCarType; ++r) {
                if (kbmtblCarTypeSale.value(r, u"CarTypeName").toString() != carType)
                    continue;
                const QString docEntry = kbmtblCarTypeSale.value(r, u"DocEntry").toString();
                const QString sale = kbmtblCarTypeSale.value(r, u"SaleName").toString();
                auto* link = new ClickLabel(tile);
                link->setObjectName(QStringLiteral("lnkSale"));
                link->setGeometry(120, library::saleLinkTop(links), 190, 18);
                link->setText(QStringLiteral("> ") + sale);
                link->setFont(linkFont);
                link->setStyleSheet(QStringLiteral("color:#1A5FB4;"));
                link->setToolTip(sale);
                link->setProperty("carType", carType);
                link->setProperty("docEntry", docEntry);
                // A click opens the sale page with this version selected.
                connect(link, &ClickLabel::clicked, this,
                        [this, carType, docEntry] { chooseSaleVersion(carType, docEntry); });
                ++links;
            }
        }
    scbCarType->setWidget(content);
    content->setUpdatesEnabled(true);
    // Read by pageChosen to put the pager back if a later load fails.
    m_carTypePageShown = page;
}
