#pragma once
// What the part configuration dialog and the linked-part configuration dialog share: the "基本配置" block, the
// configuration grid with its required list, the custom-information section with its designer panel, the
// "确定"/"取消" row, the checks of a save and the sizing that drops empty sections. Each dialog is its own
// class on top of this; neither is created by this base alone.
//
// Both dialogs close with 1 after a successful save and with 2 after "取消" (or any other way out).

#include "frame/uBase.h"
#include "platform/core/MemTable.h"
#include "platform/core/ParamText.h"

#include <QStringList>

#include <functional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace forms {
class ConfigChoiceGrid;
}
namespace kq {
class TDesginPanel;
}

namespace partconfig {

class PartBasicsPanel;

inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;

class PartConfigDialog : public TFrmBase {
    Q_OBJECT
public:
    ~PartConfigDialog() override;

    void reject() override;

    PartBasicsPanel* basics = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // Filled from the server: the items (DatarowID, Name, Required, SelModel) and their options (DocEntry of the
    // item, value, DatarowID).
    MemTable kbmtblConfig;
    MemTable kbmtblConfigValue;

    QWidget* configSection() const { return m_gridSection; }
    QWidget* customSection() const { return m_customSection; }

protected:
    struct Style {
        int width = 0;
        QString qualityCaption;
        bool asciiPartNo = true;
        bool boldEntries = false;
    };
    PartConfigDialog(AppContext& context, QWidget* parent, const Style& style);

    forms::ConfigChoiceGrid* grid() const { return m_grid; }
    kq::TDesginPanel* designPanel() const { return m_panel; }
    const QStringList& requiredList() const { return m_requiredList; }

    // Adds a section below the custom information, above the buttons.
    void addSection(QWidget* section);

    // Asks for the configuration and copies the reply's tables into `tables` in order; a failed call (the
    // query-error text shown) leaves them closed. Answers false when the dialog went away while the call waited.
    bool queryConfig(const QString& business, const ParamText& params, const QList<MemTable*>& tables);

    // The part's quality, quantity and part number in the "基本配置" block.
    void showBasics(const QString& quality, const QString& num, const QString& partNo);

    // One grid row per item of kbmtblConfig (with its options from kbmtblConfigValue, in their order) and one
    // entry of the required list each. `preselect` (optional) sets a row's stored choice.
    using Preselect = std::function<void(int row, const QString& itemId, int selModel)>;
    void buildConfigGrid(const Preselect& preselect = {});

    // Renders the custom information of the part `partGuid` on the record `recordGuid`: `renderTemplate` loads
    // the layout into the panel (its PartGUID and RecordGUID set to these); the values then come from the caller's
    // value table, or from the server when that has no row for the record. No record id: no values are asked for
    // (none can be stored).
    using RenderTemplate = std::function<void(MemTable& templateTable, kq::TDesginPanel& panel)>;
    void loadCustomInformation(const QString& partGuid, const QString& recordGuid, const RenderTemplate& renderTemplate,
                               MemTable& userData);

    // The checks of "确定" in order (quality, quantity, required items): the first failing one shows its message,
    // focuses its field and answers false.
    bool checkSave();

    // Shows the sections that have content, hides the others and sizes the dialog to what is shown.
    void fitToContents();

    void showEvent(QShowEvent* event) override;

private:
    // Puts the sections' fields in the Tab chain in the order the sections stand, the buttons after them.
    void chainSections();

    forms::ConfigChoiceGrid* m_grid = nullptr;
    QScrollArea* m_gridScroll = nullptr;
    QWidget* m_gridSection = nullptr;
    QWidget* m_customSection = nullptr;
    kq::TDesginPanel* m_panel = nullptr;
    QVBoxLayout* m_sections = nullptr;
    QStringList m_requiredList;
    int m_width = 0;
};

}  // namespace partconfig
