#pragma once
// The panel grid: shows the records of a master table as cards (bands) cloned from code-built templates,
// with sub-bands for the detail records of each level, placed absolutely by the grid's flow rule. On a
// built grid: paging (through TkqBtnPanel), a text filter with restore strips, keyword marking, summary
// labels, the current band, band check boxes, expand/collapse and the live refresh of edited detail rows.

#include "controls/panelgrid/kqPanelGrid.CtrLib.h"
#include "controls/panelgrid/kqPanelGrid.Panel.h"
#include "controls/panelgrid/kqPanelGrid.Pager.h"
#include "controls/panelgrid/kqPanelGrid.ScrollBox.h"
#include "controls/panelgrid/kqPanelGrid.Template.h"
#include "platform/core/MemTable.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace ui {
class UiServices;
}

namespace kq {

class TkqPanelGrid;

enum TTreeState { kqExtended = 0, kqClose = 1 };

// The expand/collapse button: flat, with two red frames while hovered.
class TkqTreeButton : public TKqSpeedButton {
    Q_OBJECT
public:
    explicit TkqTreeButton(QWidget* parent = nullptr);
    QColor Color;  // TreeBtnColor
    bool framed() const { return m_framed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_framed = false;
};

class TkqBand : public TkqCustomPanel {
    Q_OBJECT
public:
    TkqBand(TkqPanelGrid* grid, const TkqBandTemplate* tmpl);
    ~TkqBand() override;

    // Record tree
    const TkqBandTemplate* tmpl() const { return m_tmpl; }
    MemTable* DataSource() const { return m_tmpl ? m_tmpl->DataSource : nullptr; }
    QString KeyField, KeyFieldParent;
    bool IsFirst = false;  // clones are never templates
    TTreeState TreeState = kqExtended;
    int BandIndex = 0;
    int BandSubIndex = 0;
    int BandLevel = 0;
    int SubCount = 0;
    QPointer<TkqBand> BSubBand;
    QPointer<TkqBand> BNextBand;
    QPointer<TkqBand> BParentBand;
    QPointer<TkqBand> IndexNextBand;
    QPointer<TkqBand> IndexPriorBand;
    TkqPanelGrid* BGridPanel() const { return m_grid; }

    QString UserData1, UserData2, UserData3, UserData4, UserData5, UserData6, UserData7, UserData8, UserData9,
        UserData10, UserData11, UserData12, UserData13, UserData14, UserData15, UserData16, UserData17,
        UserData18, UserData19, UserData20;
    QString CountUserData1, CountUserData2, CountUserData3, CountUserData4, CountUserData5;
    QList<QPixmap> ImageList;
    bool UpdateOnDataSetChanged = false;
    bool NextLineOnSubIsEmpty = false;
    bool ShowTreeBtn = false;
    bool AutoHeightWihtSub = false;
    bool ShowSubBandOnFilter = false;
    bool showCheckBtn = false;
    QColor ClickPanelColor;
    int ClickPanelHeight = 0;
    int spacing = 0;

    // Child controls in the template's order, all painted by the band.
    TkqDBLable* FristLB() const { return m_labels.empty() ? nullptr : m_labels.front(); }
    TkqBandButton* FristButton() const { return m_buttons.empty() ? nullptr : m_buttons.front(); }
    TkqImage* FristImage() const { return m_images.empty() ? nullptr : m_images.front(); }
    TkqLine* FristLine() const { return m_lines.empty() ? nullptr : m_lines.front(); }
    const std::vector<TkqDBLable*>& labels() const { return m_labels; }
    const std::vector<TkqBandButton*>& buttons() const { return m_buttons; }
    const std::vector<TkqImage*>& images() const { return m_images; }
    const std::vector<TkqLine*>& lines() const { return m_lines; }
    QList<TkqBand*> subBands() const;
    // First label / button / image with this ConstUserData1 tag, or nullptr.
    TkqDBLable* labelByTag(const QString& tag) const;
    TkqBandButton* buttonByTag(const QString& tag) const;
    TkqImage* imageByTag(const QString& tag) const;
    // The shown label on top at this point of the band, or nullptr.
    TkqDBLable* labelAt(const QPoint& pos) const;
    // The shown button, picture or label on top at this point of the band, or nullptr.
    TkqBandItem* itemAt(const QPoint& pos) const;
    // The label under the mouse, or nullptr.
    TkqDBLable* hoveredLabel() const { return qobject_cast<TkqDBLable*>(m_hoverItem.data()); }
    TkqBandItem* hoveredItem() const { return m_hoverItem; }

    // The tree button, the band number and the check box are made the first time they are asked for: most bands
    // of a page never show the first two.
    TkqTreeButton* treeButton() const;
    QLabel* indexLabel() const;
    TkqBandCheckBox* CtlCheckBtn() const;

    // Shown as far as the grid and the form are concerned. A band the build placed out of sight is left unshown (parked)
    // until it is scrolled near: showing a widget is most of what a band costs, and a page holds many more bands than
    // the window shows. Any show or hide from outside the build ends the parking.
    bool isShownInGrid() const { return m_parked || !isHidden(); }
    bool isParked() const { return m_parked; }
    void setVisible(bool visible) override;

    // Operations
    void DoClick() override;
    void DoDBLClick() override;
    void DoCtlLBclick();
    void DoFilterSinglecancel();
    bool ItemUpdate();
    void DoMouseEnter() override;
    void DoMouseLeave() override;

    // Which record the band shows: a new number each time the grid takes the band again for a record (see
    // TkqPanelGrid::ReuseBands). A band held across an event loop is checked with BandRef, not QPointer alone.
    quint64 recordStamp() const { return m_recordStamp; }

    // Build-time state kept for collapse, filter and TreeExtendedALL
    int keptHeight = 0;
    // How much taller than its template the band was made for its sub-bands (the grid plans their extent).
    int grownAhead = 0;
    int buildTop = 0;
    int collapseMove = 0;
    int filterMove = 0;
    bool stayedVisible = true;
    int chainIndex = -1;

    // Copies the template's controls into this band (events fire as each is made).
    void ItemsDynamicAppen(const TkqBandTemplate& d, int& lbNameNum, int& buttonNameNum, int& imageNameNum,
                           int& lineNameNum);
    // Refills the labels from the current record and fires the append events again, guarded.
    void refillItems(int& lbNameNum, int& buttonNameNum, int& imageNameNum, int& lineNameNum);
    void layoutTreeAndCheck();
    void layoutLines();
    // An item under the mouse was hidden: it is hovered no longer.
    void itemHidden(TkqBandItem* item);
    // The band's own controls (tree button, check box) lie under its labels and pictures: they paint the parts
    // of those that cover them over themselves.
    void paintItemsOver(QPainter& p, const QWidget* control);

protected:
    void Click() override;
    void mouseWentDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos) override;
    void mouseWentUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;
    QColor backgroundColor() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onCheckBoxClicked();
    // Left unshown by the build, out of sight (see isShownInGrid).
    void park();
    void setHoveredItem(TkqBandItem* item);
    // Sets the template's cursor on a band that has had none since it was made (see takeTemplate).
    void takeTemplateCursor();
    void paintItems(QPainter& p, const QRect& area, bool withLines);
    // Taken from a closed page for another record: everything its template and the handlers set goes back to
    // what a new band of the template has, and the record stamp moves on.
    void clearForReuse();
    void takeTemplate(const TkqBandTemplate* t);
    // Closed with its page and kept for the next build: hidden, its pictures off the animation clock.
    void retire();

    TkqPanelGrid* m_grid;
    const TkqBandTemplate* m_tmpl;
    std::vector<TkqDBLable*> m_labels;
    std::vector<TkqBandButton*> m_buttons;
    std::vector<TkqImage*> m_images;
    std::vector<TkqLine*> m_lines;  // owned
    mutable TkqTreeButton* m_treeBtn = nullptr;
    mutable QLabel* m_indexLabel = nullptr;
    mutable TkqBandCheckBox* m_checkBox = nullptr;
    QRect m_treeGeometry;
    QRect m_checkGeometry;
    QPointer<TkqBandItem> m_hoverItem;
    QPointer<TkqBandItem> m_pressItem;
    quint64 m_recordStamp = 0;
    bool m_parked = false;
    bool m_itemPressed = false;  // the press went to a label or picture: so does its release
    bool m_templateCursorDue = false;
    // The band's cursor while an item shows its own; none until an item is first hovered (a page makes hundreds of
    // bands the mouse never meets).
    std::optional<QCursor> m_ownCursor;
    friend class TkqPanelGrid;
    friend class TkqBandCheckBox;
};

// A band as it showed one record: null once the band is freed or shows another record (a reused band), where a
// QPointer would still hold it.
class BandRef {
public:
    BandRef(TkqBand* band = nullptr) : m_band(band), m_stamp(band ? band->recordStamp() : 0) {}
    TkqBand* get() const { return m_band && m_band->recordStamp() == m_stamp ? m_band.data() : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    TkqBand* operator->() const { return get(); }
    operator TkqBand*() const { return get(); }

private:
    QPointer<TkqBand> m_band;
    quint64 m_stamp;
};

class TkqPanelGrid : public TkqCustomPanel {
    Q_OBJECT
public:
    explicit TkqPanelGrid(QWidget* parent = nullptr);
    ~TkqPanelGrid() override;

    // The master template; deeper levels hang on its BSubBand.
    TkqBandTemplate& gFirstBand() { return *m_firstTemplate; }
    // The first master clone (what the template's BNextBand was), or nullptr.
    TkqBand* firstBand() const { return m_firstMaster; }
    // Every clone in display order (pre-order: a master, its sub-bands each followed by theirs, ...).
    const QList<TkqBand*>& bands() const { return m_chain; }
    QList<TkqBand*> masterBands() const;
    TkqBand* gCurrentlyBand() const { return m_current; }
    TkqBand* markedBand() const { return m_marked; }

    bool ShowID = false;
    // The bands of a closed page are kept and filled with the next page's records instead of being freed and made
    // again (a page's widgets and their items cost more than anything else a page does). A form that sets it holds
    // bands across an event loop only through BandRef. A page closed while a handler of one of its bands runs is
    // freed as before, never reused under that handler.
    bool ReuseBands = false;
    // Counts the band handlers running (a mouse event on a band, a click from code); see ReuseBands.
    class HandlerScope {
    public:
        explicit HandlerScope(TkqPanelGrid* grid);
        ~HandlerScope();
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;

    private:
        QPointer<TkqPanelGrid> m_grid;
    };
    int Leftwidth = 0, Rightwidth = 0, Topwidth = 0, Bottomwidth = 0;
    int MaxRow = 0;
    bool LockHeight = false;
    TkqPanelGridAppenEvent OnAppenBandWithOutItems;
    TkqPanelGridAppenEvent OnAppenBand;

    MemTable* MasterDataSource() const { return m_master; }
    // Watches the table: opening it builds the grid (live refresh on), closing it clears the grid.
    void setMasterDataSource(MemTable* table);
    TkqCheckBox* kqCheckBox() const { return m_checkAll; }
    void setKqCheckBox(TkqCheckBox* box);
    TkqBtnPanel* gBottomBtn() const { return m_pager; }
    void setGBottomBtn(TkqBtnPanel* pager);

    // Where the grid tells about a template that cannot be filled (a summary without its field, a control whose
    // value does not fit): the form's UI services. Without them the text goes to the warning log only.
    void setUiServices(::ui::UiServices* services) { m_services = services; }
    // Shows a design fault of the templates (see setUiServices).
    void reportDesignFault(const QString& text, bool asInfoBox);
    TkqScrollBox* scrollBox() const { return m_scrollBox; }

    // Builds the bands; false (grid shown empty, reason in lastError()) when a template names a field its
    // table lacks or a form's handler threw. Live refresh stays off after open.
    bool open();
    // Frees every clone (deleteLater, so a band's own handler may call it) and the sub data links.
    void close();
    bool ItemsDynamicAppen(MemTable* master);
    QString lastError() const { return m_lastError; }
    // What is wrong with the templates against their tables (missing fields, a sum without its field).
    QStringList templateProblems() const;

    TkqBand* GetItems(int index) const;
    void TreeExtendedALL();
    void treeCloseALL() {}
    void DoFilter(const QString& filterValue, int vBandLevel = 0);
    void Mark(TkqBand* fband, const QString& keyWord, bool markNext);
    void MarkCanel();

    int LBNameNum = 0, ButtonNameNum = 0, ImageNameNum = 0, LineNameNum = 0;
    int BandNameNum = 0;
    bool liveRefreshOn() const;
    bool isBuilding() const { return m_building; }

    // ---- keys (kqPanelGrid.Keys.cpp) ----
    // The grid takes the keys a list takes: it is one Tab stop, and Tab leaves it. Up and Down (Home, End) move the
    // keyboard's card through the shown cards, Left and Right through the card's commands (the items a click or a
    // double click acts on), Space ticks the card, Enter does the chosen command or else the card's double click.
    // The keyboard's card is the one the keys act on, marked while the grid has the focus; null when no card is
    // shown. After a new build it is the card of the same record.
    TkqBand* keyBand() const;
    // The chosen command of the keyboard's card, or null for the card itself.
    TkqBandItem* keyItem() const;
    // Makes `band` the keyboard's card, no command chosen, and scrolls it into sight.
    void setKeyBand(TkqBand* band);
    // The items of a card that keys can act on, in the order they are read (line by line, left to right).
    static QList<TkqBandItem*> commandsOf(const TkqBand* band);
    // Draws the focus mark on the keyboard's card and around its chosen command (bands call it as they paint).
    void paintKeyMark(QPainter& p, const TkqBand* band) const;

    // Called by bands.
    void bandClicked(TkqBand* band);
    void bandCheckToggled(TkqBand* band);
    void shiftBands(int fromChainIndex, int dy);
    void fitHeight();
    // Shows the parked bands that lie in sight now (the scroll box's view and one view's height above and below it),
    // or every parked band.
    void revealInSight();
    void revealAllParked();

signals:
    void built();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The shown cards in display order: what Up and Down go through.
    QList<TkqBand*> keyBands() const;
    // The keyboard's card after a build: the card of the same record, if it is shown.
    void findKeyBandAgain();
    // The keyboard's card, or (none yet) the current card or the first shown one, made the keyboard's.
    TkqBand* keyBandOrFirst();
    // The grid is hidden while many bands move. Hiding a widget passes its focus on to the next control: the focus is
    // held instead (no other control takes it meanwhile) and comes back when the grid is shown.
    bool hideHoldingFocus();
    void showHoldingFocus(bool hadFocus);
    void moveKeyBand(int step);
    void chooseCommand(int step);
    void repaintKeyBand();
    struct SubLink {
        TkqBandTemplate* level = nullptr;
        QPointer<MemTable> table;
        bool blocked = true;
        QMetaObject::Connection connection;
    };

    bool build(MemTable* master, bool fromDataLink);
    void buildBody(MemTable* master);
    TkqBand* copyBand(TkqBandTemplate& s, int subIndex, TkqBand* parent);
    // Where a band of template `s` goes after the band (or template) `previous`.
    QPoint placeAfter(const BandBox& previous, bool previousIsTemplate, const TkqBandTemplate& s) const;
    // A band just copied from template `t` and chained: its tree button hidden, its own sub-bands built under it
    // and its lines laid out.
    void completeBand(TkqBand* b, TkqBandTemplate& t);
    TkqBand* buildSubBands(TkqBand* p, TkqBandTemplate& t);
    // Shows the detail rows of the parent level's current record (cursor on the first); false when a table is
    // missing.
    bool filterSubRows(TkqBandTemplate& t);
    // Band sizes worked out from the templates and the data before the bands are made: the build in the same order,
    // with boxes in place of widgets.
    struct PlannedBand {
        const TkqBandTemplate* tmpl = nullptr;
        BandBox box;
    };
    void planSubBands(std::vector<PlannedBand>& plan, size_t at, TkqBandTemplate& t);
    void applySubRules(TkqBand* band, TkqBand* firstSub);
    void updateSums(TkqBand* p, TkqBand* c, MemTable* s);
    ::ui::UiServices* m_services = nullptr;
    void appendToChain(TkqBand* band);
    void discardClones();
    void onMasterActiveChanged(bool active);
    void onSubFieldChanged(SubLink* link, int row, int column);
    void updatePager();
    void onCheckAllClicked();
    void propagateDown(TkqBand* band, bool state);
    void propagateUp(TkqBand* band);
    void syncCheckAll();
    void scrollIntoView(QWidget* w);
    void filterChain(const QList<TkqBand*>& chain, TkqBand* parent, const QStringList& words, bool& callerFound,
                     int& h);
    void closeGaps(TkqBand* parent, int& g);
    void fireCheck(TkqBand* band, bool perCheck);
    void makeRestoreStrip(TkqBand* band, int h);
    // A kept band of template `s` for the next record, or nullptr; freeSpare frees the ones no build took.
    TkqBand* takeSpare(const TkqBandTemplate& s);
    void freeSpare();
    // Where bands are shown now, in the grid's coordinates; null when everything counts as in sight.
    QRect sightRect() const;
    friend class TkqScrollBox;
    friend class TkqBand;

    std::unique_ptr<TkqBandTemplate> m_firstTemplate;
    QPointer<MemTable> m_master;
    QMetaObject::Connection m_masterConnection;
    std::vector<std::unique_ptr<SubLink>> m_subLinks;
    QList<TkqBand*> m_chain;
    QPointer<TkqBand> m_firstMaster;
    QPointer<TkqBand> m_current;
    QPointer<TkqBand> m_marked;
    QPointer<TkqCheckBox> m_checkAll;
    QMetaObject::Connection m_checkAllConnection;
    QPointer<TkqBtnPanel> m_pager;
    QPointer<TkqScrollBox> m_scrollBox;
    QString m_lastError;
    bool m_building = false;
    bool m_parking = false;  // this build leaves bands out of sight unshown
    int m_parkedCount = 0;
    int m_handlers = 0;
    QHash<const TkqBandTemplate*, std::vector<TkqBand*>> m_spare;
    QRect m_buildSight;
    bool m_sumMessageShown = false;
    // Placement state of a running build
    TkqBand* m_prevBand = nullptr;  // nullptr: the master template
    TkqBand* m_lastVisible = nullptr;
    std::vector<PlannedBand> m_plan;  // the sizes of the master band being built and of its sub-bands, in build order
    size_t m_planNext = 0;
    // The keyboard's card, and its record to find it again in the next build.
    BandRef m_keyBand;
    const TkqBandTemplate* m_keyTemplate = nullptr;
    QString m_keyRecord;
    int m_keyCommand = -1;  // index into commandsOf(keyBand), -1: the card itself
};

}  // namespace kq
