#pragma once
// TFrmPartConfirm ("配件配置确认"): the confirmation of a quoted enquiry line, element by element, as tri-state
// boxes (unanswered, ticked, crossed): the quality, the quantity, each configuration value chosen for the line
// and each tick box of the line's custom-information form, beside the buyer's own description of the part.
//
// Callers set the two boxes' captions and the description, call MyCreateData and GreatePnl, run it modally and
// free it. With AID 0 it only shows the confirmations; with AID 1 "确定" stores every answer and confirms the
// line once every box is answered (closing with 1). A failed load offers no saving, and a failed save step never
// lets the line be confirmed.

#include "forms/contracts/PartDialogs.h"
#include "frame/uBase.h"
#include "platform/core/MemTable.h"

#include <QList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QWidget;

namespace kq {
class TDesginPanel;
class TkqDesignCheckBox;
}

class TFrmPartConfirm : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmPartConfirm(AppContext& context, QWidget* parent = nullptr);
    ~TFrmPartConfirm() override;

    QString P_DocEntry;
    QString P_InquiryID;
    bool canCheck = false;
    bool FFirstCheck = false;

    kq::TkqDesignCheckBox* pzBtn = nullptr;  // the quality
    kq::TkqDesignCheckBox* slBtn = nullptr;  // the quantity
    QList<kq::TkqDesignCheckBox*> FckBtn;    // one per configuration value, in order
    kq::TDesginPanel* Fpnl = nullptr;
    QPlainTextEdit* mmo1 = nullptr;          // the buyer's description
    QLabel* lblNoDescription = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnClose = nullptr;

    MemTable kbmConfig;  // Name, CfgValue, sfqr, DatarowID
    MemTable kbmPrice;
    MemTable kbmBase;    // chname, status

    void MyCreateData(int AID, const QString& AInquiryID, const QString& ADocEntry);
    void GreatePnl(const QString& CPartid, const QString& CEqyPartID);

    QWidget* itemBand() const { return m_band; }
    // Whether every box, the custom-information form's included, is answered.
    bool allAnswered() const;
    bool confirmed() const { return m_confirmed; }

    // Run by forms::runModalWith: closed with 1 once the line was confirmed.
    using Result = contracts::PartConfirm::Result;
    Result output() const { return {m_confirmed}; }

    void btnOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBaseBoxes();
    void buildItemBand();
    void buildPanelSection(AppContext& context);
    QWidget* buildDescription();
    void BuildCheckItems();
    void placeItemBoxes();
    void fitPanel();
    void updateOkButton();

    QScrollArea* m_bandScroll = nullptr;
    QWidget* m_band = nullptr;
    QWidget* m_panelSection = nullptr;
    QScrollArea* m_panelScroll = nullptr;
    int m_aid = 0;
    bool m_loaded = false;
    bool m_confirmed = false;
};
