#pragma once
// TFrmPartConfigSel: the configuration of one enquiry line, opened by the enquiry wizard when a catalogue part
// is added and when a line is edited: quality, part number, description, the part's configuration items, its
// custom information, and which of its linked parts are wanted too (each configured in TFrmLinkConfig). Nothing
// is sent here: after the dialog closed with 1 the wizard reads the fields, the two result tables and the
// designer panel, and sends them when the enquiry is saved.
//
//     TFrmPartConfigSel dlg(context, parent);
//     dlg.ConfigAction = taAppend; dlg.CPartID = …; dlg.CPartName = …; dlg.CCstQlt = pqNew; dlg.CNum = "1";
//     dlg.setWindowTitle(dlg.CPartName + " 配置表");
//     dlg.LoadConfig(nullptr, valueTable);            // taEdit: the enquiry's stored configuration rows
//     if (services.execDialog(&dlg) == partconfig::kModalOk) … dlg.kbmtblTempPart, dlg.kbmtblTempConfig, dlg.pnl()

#include "enquiry/config/PartConfigDialog.h"
#include "remote/uConst.h"

class QGridLayout;
class QToolButton;

class TFrmPartConfigSel : public partconfig::PartConfigDialog {
    Q_OBJECT
public:
    explicit TFrmPartConfigSel(AppContext& context, QWidget* parent = nullptr);
    ~TFrmPartConfigSel() override;

    // Set before LoadConfig; CCstQlt, CNum, CPartNo and CRemark are read back after the dialog closed with 1.
    TTableAction ConfigAction = taAppend;
    QString CPartID;
    QString CPartName;
    QString CEqyPartID;
    QString CCstQlt;
    QString CNum;
    QString CPartNo;
    QString CRemark;

    // Builds the dialog. `kbmtblInquiryConfigShow` (taEdit only; may be null) holds the enquiry's stored
    // configuration rows (DocEntry, ConfigID, CfgValueID, ShowOrder); `kbmUserData` is the caller's value table
    // of custom information, also handed to the linked-part dialogs.
    void LoadConfig(MemTable* kbmtblInquiryConfigShow, MemTable& kbmUserData);

    // Linked parts (Name, ContPart), from the server.
    MemTable kbmtblLinkPart;
    // Result rows: one per line or configured linked part (DocEntry, KQPartID, Name, Num, CstPartNO, Remark,
    // CstQlt), one per chosen option (DocEntry, name, Value, ConfigID, CfgValueID, ShowOrder).
    MemTable kbmtblTempPart;
    MemTable kbmtblTempConfig;

    forms::ConfigChoiceGrid* cxvrtclgrdFunc() const { return grid(); }
    const QStringList& FRequiredList() const { return requiredList(); }
    kq::TDesginPanel* pnl() const { return designPanel(); }
    QWidget* linkSection() const { return m_linkSection; }
    // The linked-part buttons in the order of the linked parts.
    QList<QToolButton*> linkButtons() const { return m_linkButtons; }
    // Whether the linked part of a button is configured.
    bool linkConfigured(QToolButton* button) const;

private:
    void btnOKClick();
    void LinkPartButtonClick(QToolButton* button);
    void addLinkButton(const QString& name, const QString& partId);
    void setLinkConfigured(QToolButton* button, const QString& rowId);

    QWidget* m_linkSection = nullptr;
    QGridLayout* m_linkGrid = nullptr;
    QList<QToolButton*> m_linkButtons;
    MemTable* m_userData = nullptr;
};
