#pragma once
// Page "2选择配件" of the enquiry wizard: the chosen lines as tiles on the left (numbered, never renumbered), the
// catalogue search with name suggestions on the right, the configuration dialog for a catalogue part, the manual
// entry for a part the catalogue lacks, and the removal of lines. The lines live in the wizard's display tables
// (PartTables); the page only changes them through guideparts' rules.

#include "enquiry/wizard/PartSelection.h"
#include "enquiry/wizard/PartSuggestions.h"

#include <QPointer>

#include <functional>
#include <QWidget>

class MemTable;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFrmPartConfigSel;
struct AppContext;

namespace kq {
class TDesginPanel;
}

namespace guide {
class CatalogueTile;
class PartTile;
class TileList;
class TileScrollBox;
}  // namespace guide

class GuidePartsPage : public QWidget {
    Q_OBJECT
public:
    GuidePartsPage(AppContext& context, QWidget* parent = nullptr);
    ~GuidePartsPage() override;

    // The tables the lines live in (not owned); set before the page is used.
    void setTables(const guideparts::PartTables& tables) { m_tables = tables; }
    const guideparts::PartTables& tables() const { return m_tables; }
    // Where suggestions come from (tests hand in their own service).
    void setSuggestionSource(std::unique_ptr<guideparts::SuggestionSource> source);

    QLabel* lblListNum = nullptr;
    guide::TileScrollBox* sbxEqyPart = nullptr;
    guide::TileList* flwpnlEqyPart = nullptr;
    QAction* N1 = nullptr;  // "全部清空"
    QLineEdit* edtSearchPart = nullptr;
    QPushButton* btnSearchPart = nullptr;
    QPushButton* btnManualEnter = nullptr;
    QPushButton* btnButton1 = nullptr;  // "详细操作说明"
    QTreeWidget* ListViewName = nullptr;
    QWidget* shtPartResult = nullptr;
    guide::TileScrollBox* sbxPart = nullptr;
    guide::TileList* flwpnlPart2 = nullptr;
    QPushButton* btnClearAll = nullptr;
    QLabel* lblCarTypeName = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnCancel = nullptr;

    MemTable* kbmtblPart = nullptr;

    QString FSelName;
    QString FSelID;
    QString FSearchKey;
    int FSearchCount = 0;
    QStringList FMatchPart;
    int FListNum = 0;

    // The tiles in list order and the catalogue results in their order.
    QList<guide::PartTile*> partTiles() const;
    QList<guide::CatalogueTile*> catalogueTiles() const;
    guide::PartTile* tileOf(const QString& lineId) const;

    // Handlers.
    void edtSearchPartChange(const QString& text);
    void ShowPartSuggestions(const QString& text);
    void ListViewNameClick(QTreeWidgetItem* item);
    void btnSearchPartClick();
    void btnManualEnterClick();
    void btnButton1Click();
    void btnClearAllClick();
    void CatalogueTileClick(guide::CatalogueTile* tile);
    void AddCataloguePart();
    void EditSelectedPart(guide::PartTile* tile);
    void DeleteSelectedPart(guide::PartTile* tile);

    // A tile for every current line of the display table (an enquiry loaded for more parts or a copy).
    void showLoadedLines();
    // The state of a new wizard ("继续询价"): no tiles, no results, no search.
    void reset();

signals:
    // A line was added, changed or removed.
    void linesChanged();
    void nextRequested();
    void cancelRequested();
    void carTypeClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildLeft();
    QWidget* buildRight();
    void placeSuggestions();
    void hideSuggestions();
    void chooseSuggestion(QTreeWidgetItem* item);
    bool SearchParts(const QString& text);
    void clearResults();
    void layoutResults();
    void AddCatalogueTile(const QString& catalogueId, const QString& name);
    void AddSelectedTile(const guideparts::LineView& line, bool green);
    // The part's configuration dialog made ready by `prepare` and run modally; `confirmed` sees it once it was
    // confirmed and is still there. False when this page went away meanwhile.
    bool configure(const std::function<void(TFrmPartConfigSel&)>& prepare,
                   const std::function<void(TFrmPartConfigSel&)>& confirmed);
    void ApplyPartConfig(MemTable& parts, MemTable& config, MemTable& values, kq::TDesginPanel* panel,
                         const QString& editId);
    void markCatalogue(const QString& catalogueId, bool chosen);
    void removeTile(guide::PartTile* tile);
    void updateListHeight();
    void reportKeyword();

    AppContext& m_context;
    guideparts::PartTables m_tables;
    std::unique_ptr<guideparts::SuggestionSource> m_suggestions;
    QList<QPointer<guide::PartTile>> m_tiles;
    QList<QPointer<guide::CatalogueTile>> m_results;
};
