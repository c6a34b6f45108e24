#pragma once
// What a subsystem plugs into the main window, as data: its entries (a caption and glyph, the right checked
// before it runs, where it shows: ribbon tabs and groups, the quick-access bar, the backstage view, and what it
// does) and its MDI list forms by id. The main window builds its buttons and opens its list forms from these
// tables and names no subsystem's form; adding an entry or a list form edits only the registration file of the
// subsystem that owns it.

#include "platform/widgets/GlyphIcons.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct AppContext;
class QWidget;

namespace forms {

// The main window as an entry's action sees it.
class EntryHost {
public:
    virtual ~EntryHost() = default;
    virtual AppContext& context() const = 0;
    // The main window, as parent of the dialogs an entry opens.
    virtual QWidget* dialogParent() = 0;
    // Brings an open list form of the id to the front or makes one (no right check). Null when no list form of
    // that id is registered. `wasOpen` tells which of the two happened.
    virtual QWidget* showListForm(const QString& id, bool* wasOpen = nullptr) = 0;
    // Opens a list form by its function id after the rights check of that id.
    virtual void OpenFunction(int FunctionID) = 0;
    // Opens the right-hand area with the chat contacts.
    virtual void openContactsPanel() = 0;
    // Runs an entry as its button does (with its right check); nothing when it is not shown.
    virtual void runEntry(const QString& id) = 0;
};

using EntryAction = std::function<void(EntryHost&)>;

// Where an entry shows in the ribbon. Tabs and groups are made in the order of their first entry's position,
// buttons in the order of theirs; entries of the same tab and group caption share them. The main window's own
// tabs take the thousands (主界面 1000, 交易平台 2000, OA平台 3000, 售后平台 4000) and their groups the hundreds
// (tab 主界面: 系统 1100, 快速增加 1200, 快速查询 1300; 交易平台: 单据管理 2100, 取消采购/退货管理 2200; OA平台: 企业信息
// 3100, 车辆信息 3200, 朵朵慧问讯 3300, 系统设置 3400; 售后平台: 服务支持 4100); an entry joining one of their groups
// takes a position inside that range.
// The main window's tabs, the groups and backstage pages more than one subsystem joins: named once, so an entry
// cannot open a second tab or page by a caption typed a little differently.
namespace places {
inline const QString kHomeTab = QStringLiteral("主界面");
inline const QString kOaTab = QStringLiteral("OA平台");
inline const QString kServiceTab = QStringLiteral("售后平台");
inline const QString kQuickAddGroup = QStringLiteral("快速增加");
inline const QString kUsersPage = QStringLiteral("用户管理");
inline const QString kCompanyPage = QStringLiteral("企业信息");
}  // namespace places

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
    QString id{};                             // stable and unique among the entries ("ShopCart")
    QString provider{};                       // the subsystem that registered it ("purchasing")
    QString caption{};                        // the button's text; also the action's object name
    ui::Glyph glyph = ui::Glyph::Document;
    QString rightId{};                        // checked before the action; empty: none
    bool rightsAdminRefusal = false;          // the refusal text of the rights administration instead of the usual
    QList<RibbonPlace> ribbon{};
    bool quickAccess = false;
    std::optional<BackstagePlace> backstage{};
    bool backstageCommand = false;            // a command at the foot of the backstage's pages ("退出系统")
    QString listForm{};                       // the list form it opens, if any (see ListFormTable)
    QString business{};                       // the server business its form works on, if it names one
    std::function<bool()> available{};        // asked when the window is made; empty: always shown
    EntryAction run{};                        // empty: not shown
};

class EntryTable {
public:
    // Adds an entry, or replaces the one with the same id. Every subsystem that adds an id is kept as one of its
    // providers: two subsystems claiming one entry is a registration fault the feature map shows.
    void add(EntryDefinition entry);
    const EntryDefinition* find(const QString& id) const;
    const QList<EntryDefinition>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QStringList providersOf(const QString& id) const;

private:
    QList<EntryDefinition> m_entries;
    QList<std::pair<QString, QString>> m_providers;  // (id, provider), each pair once
};

// An MDI list form the main window keeps at most one of: made parentless (the main window places it in its MDI
// area and the form frees itself when closed).
struct ListFormDefinition {
    QString id{};                             // stable and unique ("PurchaseOrders")
    QString provider{};                       // the subsystem that registered it
    int functionId = 0;                       // its OpenFunction number; 0: not opened that way
    QStringList rights{};                     // OpenFunction checks that any one of them is held; empty: none
    QString business{};                       // the server business it lists
    bool reloadOnReopen = false;              // OpenFunction on the open one reloads it (IPurchaseListForm)
    std::function<QWidget*(AppContext&)> make{};
};

class ListFormTable {
public:
    // Adds a list form, or replaces the one with the same id.
    void add(ListFormDefinition form);
    const ListFormDefinition* find(const QString& id) const;
    const ListFormDefinition* findFunction(int functionId) const;
    bool has(const QString& id) const { return find(id) != nullptr; }
    const QList<ListFormDefinition>& forms() const { return m_forms; }

private:
    QList<ListFormDefinition> m_forms;
};

}  // namespace forms
