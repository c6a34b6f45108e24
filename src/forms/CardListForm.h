#pragma once
// The base of every server-paged card list form (enquiries, purchase orders, delivery notes, cancellations and the
// two return lists). It owns what those lists do alike: the page controller and its business call, the frame
// (scroll box, card grid, footer pager, progress window), the search head's behaviour (the further conditions,
// the vehicle picker, Enter keys, one search at a time), the list kinds' ribbon buttons, and the reload rules:
// the first showing loads the list from the event loop, a search counts and says when nothing was found, a
// count repeats its conditions on every page, an action on a card reloads 100 ms later, and a page's tables are
// filled detail tables first and the documents last, so the cards are built once on complete data.
//
// A list supplies its head (the fields, laid out as it likes, and which of them play which part), its card
// description, and the lines of its requests. The base is not a widget: the list form derives from its window
// class and from this, in that order, and calls assemble() at the end of its constructor.

#include "forms/PagedListController.h"
#include "platform/core/MemTable.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFont>
#include <QLineEdit>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>

struct AppContext;
class QAction;
class QToolButton;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QWidget;

namespace kq {
class TBasePanel;
class TkqPanelGrid;
class TkqScrollBox;
}  // namespace kq
namespace ui {
class UiServices;
enum class Glyph;
}  // namespace ui

namespace paging {

class CardListFrame;
class PagerBar;
class SearchHead;

struct CardListSpec {
    QString business;
    int pageSize = 10;
    std::array<int, 3> dataActions{3, 4, 5};  // count, page ids, details
    PagedListController::DetailKeys detailKeys;
    ParamText detailTail;          // fixed lines that end every details request
    QStringList tailOfCount;       // the keys of a count's list lines that its details requests repeat
    bool reloadsShownPage = false; // choosing the page shown loads it again
    int gridWidth = 977;           // cards of 967 pixels and the grid's margins
    QString progressTitle;
    bool focusCardsAfterCount = true;
};

// What a list's head consists of. The base lays it above the cards and gives its parts their behaviour.
struct CardListHead {
    kq::TBasePanel* panel = nullptr;
    int fixedHeight = 0;            // of the rows always shown
    QWidget* further = nullptr;     // the further conditions
    QLabel* moreLink = nullptr;     // "更多筛选条件"
    QList<QPushButton*> searchButtons{};  // run the search; disabled while one runs
    QList<QPushButton*> refreshButtons{}; // run the search too, and stay usable
    QPushButton* prior = nullptr;   // "<<"
    QPushButton* next = nullptr;    // "下一页>>"
    QLineEdit* owner = nullptr;     // the vehicle condition the picker fills
    QWidget* pickOnRight = nullptr; // Right opens the picker (the vehicle condition's button takes it itself)
    QWidget* searchOnEnter = nullptr;  // Enter searches (the vehicle condition unless named)
    QWidget* statusSelector = nullptr;  // Enter goes on to `furtherFocus` while the further conditions are shown
    QWidget* furtherFocus = nullptr;
};

class CardListForm {
public:
    CardListForm(const CardListForm&) = delete;
    CardListForm& operator=(const CardListForm&) = delete;

    PagedListController* pager = nullptr;
    CardListFrame* frame = nullptr;   // scroll box, grid, footer pager and progress
    SearchHead* head = nullptr;       // the further conditions' link and the head's keys
    kq::TkqScrollBox* scrollBox = nullptr;
    kq::TkqPanelGrid* grid = nullptr;
    PagerBar* pagerBar = nullptr;
    kq::TBasePanel* pnlHead = nullptr;
    MemTable* kbmtblOrder = nullptr;  // the page's documents, the cards' master table

    QString FDocKind;                 // the list kind or state the next count asks for
    QStringList FSearchPaxParem;      // the filter lines of the last search
    QString FSelOwnID;                // the vehicle chosen as condition

    bool moreShown() const;
    // The search: reads the head, counts, and says so when nothing was found. One at a time.
    void search();
    // Counts with the kept conditions and shows page 1 of the result.
    void countDocuments();
    // Reloads (reloadNow) once control is back in the event loop, 100 ms later: after an action on a card, whose
    // band is still on the stack.
    void reloadLater();
    QTimer* reloadTimer() const { return m_reloadTimer; }
    // Opens the vehicle picker for the head's vehicle condition.
    void pickOwner();
    void toggleMore();
    // Puts a page's tables (a details reply) in place and builds the cards.
    void showPageTables(const QList<rpc::Table>& tables);

protected:
    CardListForm(QWidget& form, AppContext& context, ui::UiServices& services, CardListSpec spec);
    virtual ~CardListForm();

    // The page's detail tables by their index in the details reply, in the order they are filled (the cards look
    // them up as they are built); the documents are table 0 and are filled last.
    using PageTables = QList<std::pair<int, MemTable*>>;
    // Builds the head and the cards and puts them in place (the end of the list form's constructor).
    void assemble(PageTables pageTables);

    // ---- what the list supplies
    // Its head: fields and layout; the base wires the parts named.
    virtual CardListHead buildHead() = 0;
    // Its card description on the grid, once.
    virtual void describeCards() = 0;
    // Reads the head into the conditions of the next count (FSearchPaxParem and the list's status).
    virtual void readSearch() = 0;
    // The list's own lines of a count (its kind and status).
    virtual ParamText listLines() const = 0;
    // The filter lines of a count (by default those of the last search).
    virtual QStringList countFilter() const { return FSearchPaxParem; }
    virtual QString nothingFoundText() const = 0;
    // The first showing's load.
    virtual void initialLoad() = 0;
    // What reloadLater runs: a count by default.
    virtual void reloadNow() { countDocuments(); }
    // Builds the cards of the page once the documents are filled (by default the grid's cards from its master).
    virtual void showCards();
    // Reads what else the list keeps of a details reply, after the detail tables were filled.
    virtual void readDetails(const QList<rpc::Table>&) {}
    // The text whose words the page's cards must hold (by default the part name the page was asked with).
    virtual QString pageFilter() const;

    // ---- parts of heads and ribbons, in the lists' common look
    // The head's white panel with its rows stacked at these side margins.
    std::pair<kq::TBasePanel*, QVBoxLayout*> headPanel(int sideMargin);
    // A row of `height` pixels on `parent` (the rows always shown).
    std::pair<QWidget*, QHBoxLayout*> headRow(QWidget* parent, int height, int spacing);
    // The panel of further conditions, hidden, with its rows laid out by the caller.
    QWidget* furtherPanel(QWidget* parent, const char* name, int height);
    // The panel of further conditions as one row (a margin of 6 pixels below, 6 between its controls), the
    // controls added by the caller.
    std::pair<QWidget*, QHBoxLayout*> furtherRow(QWidget* parent, const char* name, int height);
    // A ribbon button of the list.
    QAction* listAction(const QString& text, ui::Glyph glyph, const char* name);
    // The form's font at this size (the heads use 12 for captions, 13 or 15 for titles).
    QFont headFont(int pixelSize) const;
    // A condition's caption in the head's font, and a text condition with its caption before it in `row`.
    QLabel* headCaption(QWidget* parent, const QString& text) const;
    QLineEdit* headField(QHBoxLayout* row, QWidget* parent, const QString& text, const char* name, int width) const;
    // A period condition in `row`: its caption, a tick and a date for its start, "至", a tick and a date for its end
    // (the ticks say whether the dates count); `names` are the four controls' object names in that order.
    struct DateRange {
        QCheckBox* fromOn = nullptr;
        QDateEdit* from = nullptr;
        QCheckBox* toOn = nullptr;
        QDateEdit* to = nullptr;
    };
    DateRange headDateRange(QHBoxLayout* row, QWidget* parent, const QString& caption,
                            const std::array<const char*, 4>& names) const;
    // The part name, plate and vehicle conditions side by side in `row` ("btndtCarOwner" with its picker
    // "btnCarOwner" beside it), at these widths.
    struct VehicleFields {
        QLineEdit* partName = nullptr;
        QLineEdit* plate = nullptr;
        QLineEdit* owner = nullptr;
        QToolButton* pick = nullptr;
    };
    VehicleFields headVehicleFields(QHBoxLayout* row, QWidget* parent, const std::array<int, 3>& widths) const;
    // Reads what every head asks into a list's search input: the part name and plate as typed, the picked
    // vehicle, whether the further conditions show, and the period's ends that are ticked.
    template <class Input>
    void readCommonConditions(Input& in, const QLineEdit* partName, const QLineEdit* plate,
                              const DateRange& period) const
    {
        in.partName = partName->text();
        in.plate = plate->text();
        in.ownerId = FSelOwnID;
        in.moreShown = moreShown();
        if (period.fromOn->isChecked())
            in.from = period.from->date();
        if (period.toOn->isChecked())
            in.to = period.to->date();
    }
    // Empties what readCommonConditions reads: the part name, plate and picked vehicle, and the period (back to
    // today, its ends unticked).
    void clearCommonConditions(QLineEdit* partName, QLineEdit* plate, QLineEdit* owner, const DateRange& period);
    // Whether the vehicle register provides the vehicle picker.
    bool pickerProvided() const;

    QWidget& listForm() const { return m_form; }
    const CardListSpec& spec() const { return m_spec; }
    void setDetailTail(const ParamText& lines);

private:
    void layoutHead();
    void onPagesChanged(int pages);

    QWidget& m_form;
    AppContext& m_context;
    ui::UiServices& m_services;
    CardListSpec m_spec;
    CardListHead m_head;
    PageTables m_pageTables;
    QTimer* m_reloadTimer = nullptr;
    QObject* m_firstShow = nullptr;
};

}  // namespace paging
