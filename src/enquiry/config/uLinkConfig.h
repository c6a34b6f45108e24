#pragma once
// TFrmLinkConfig: the configuration of one linked part, opened from the part configuration dialog. It only
// collects: quality, quantity, part number, description and the choices of the linked part's configuration
// items; its caller makes the result rows from these fields and its grid after it closed with 1. The linked
// part's custom information is shown, its values are not collected.
//
//     TFrmLinkConfig dlg(context, parent);
//     dlg.LCstQlt = pqNew; dlg.LNum = "1";              // the caller's starting values
//     dlg.setWindowTitle(name + " 配置表");
//     dlg.LLoadConfig(linkedPartId, valueTable);
//     if (services.execDialog(&dlg) == partconfig::kModalOk) … dlg.LCstQlt, dlg.cxvrtclgrdFuncL(), dlg.RequiredListL()

#include "enquiry/config/PartConfigDialog.h"

class TFrmLinkConfig : public partconfig::PartConfigDialog {
    Q_OBJECT
public:
    explicit TFrmLinkConfig(AppContext& context, QWidget* parent = nullptr);
    ~TFrmLinkConfig() override;

    // Set before LLoadConfig; read after the dialog closed with 1.
    QString LCstQlt;
    QString LNum;
    QString lpartno;
    QString LRemark;

    // Builds the dialog for the linked part; `kbmUserData` is the caller's value table of custom information.
    void LLoadConfig(const QString& partid, MemTable& kbmUserData);

    forms::ConfigChoiceGrid* cxvrtclgrdFuncL() const { return grid(); }
    const QStringList& RequiredListL() const { return requiredList(); }
    kq::TDesginPanel* Fpnl() const { return designPanel(); }

private:
    void btnOKClick();

    // The record id of the panel's values: nothing gives the linked part one, so it stays empty.
    QString FLEqyPartID;
};
