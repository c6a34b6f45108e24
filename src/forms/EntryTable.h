#pragma once
// The entries of the main window that the subsystems' registration functions add: a caption and glyph, the
// right checked before it runs, where it shows (ribbon tabs and groups, the quick-access bar) and what it does.
// The main window builds its buttons from this table; adding an entry edits no code of the main window.

#include "platform/widgets/GlyphIcons.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct AppContext;
class QWidget;

namespace forms {

enum class ListForm;

// The main window as an entry's action sees it.
class EntryHost {
public:
    virtual ~EntryHost() = default;
    virtual AppContext& context() const = 0;
    // The main window, as parent of the dialogs an entry opens.
    virtual QWidget* dialogParent() = 0;
    // Brings an open list form of the kind to the front or makes one (no right check). Null when the kind is not
    // registered. `wasOpen` tells which of the two happened.
    virtual QWidget* showListForm(ListForm kind, bool* wasOpen = nullptr) = 0;
    // Opens a list form by its function id after the rights check of that id.
    virtual void OpenFunction(int FunctionID) = 0;
    // Opens the right-hand area with the chat contacts.
    virtual void openContactsPanel() = 0;
};

using EntryAction = std::function<void(EntryHost&)>;

// Where an entry shows in the ribbon. Tabs and groups are made in the order of their first entry's position,
// buttons in the order of theirs; entries of the same tab and group caption share them. The main window's own
// tabs take the thousands (主界面 1000, 交易平台 2000, OA平台 3000, 售后平台 4000) and their groups the hundreds
// (MainEntries.cpp); an entry joining one of their groups takes a position inside that range.
struct RibbonPlace {
    QString tab{};
    QString group{};
    int position = 0;
    bool large = true;   // a large button (else a small one)
};

// Where an entry shows in the backstage view: a row with its button and explanations on a page. Pages are made
// in the order of their first entry's position.
struct BackstagePlace {
    QString page{};
    int position = 0;
    QStringList texts{};  // the explanations beside the button
    QString hint{};       // a red hint below them, or empty
};

struct EntryDefinition {
    QString id{};                             // unique among the entries; also the action's object name
    QString caption{};                        // the button's text
    ui::Glyph glyph = ui::Glyph::Document;
    QString rightId{};                        // checked before the action; empty: none
    bool rightsAdminRefusal = false;          // the refusal text of the rights administration instead of the usual
    QList<RibbonPlace> ribbon{};
    bool quickAccess = false;
    std::optional<BackstagePlace> backstage{};
    bool backstageCommand = false;            // a command at the foot of the backstage's pages ("退出系统")
    std::function<bool()> available{};        // asked when the window is made; empty: always shown
    EntryAction run{};                        // empty: not shown
};

class EntryTable {
public:
    // Adds an entry, or replaces the one with the same id.
    void add(EntryDefinition entry);
    const EntryDefinition* find(const QString& id) const;
    const QList<EntryDefinition>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    QList<EntryDefinition> m_entries;
};

}  // namespace forms
