#pragma once
// TfrmPartDescLog ("配件描述日志"): the remark log of one enquiry or purchase line in the server's order, the
// selected remark in a memo, a remark added when the caller allows it (with a reminder to the counterpart), and
// for an enquiry line its configuration choices, read-only. Callers set the caption and the public fields, call
// FormShow, run it modally and free it; it closes with 1 when a remark was saved in it, else with 8.

#include "forms/contracts/PartDialogs.h"
#include "frame/uBase.h"
#include "platform/core/MemTable.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTableView;
class MemTableModel;

namespace forms {
class ConfigChoiceGrid;
}

class TfrmPartDescLog : public TFrmBase {
    Q_OBJECT
public:
    explicit TfrmPartDescLog(AppContext& context, QWidget* parent = nullptr);
    ~TfrmPartDescLog() override;

    QString SearchKind;  // "1" an enquiry line, "2" a purchase line
    QString pPartID;
    QString pPartName;
    bool CanAdd = false;
    bool HasAppend() const { return m_hasAppend; }

    // What happens on showing: the add button, the captions by kind, the configuration (an enquiry line) and
    // the log.
    void FormShow();

    // Run by forms::runModalWith: closed with 1, a remark was saved in it.
    using Result = contracts::PartRemarkLog::Result;
    Result output() const { return {true}; }

    // Closing by any way gives the log's result (1 after a saved remark, else 8).
    void reject() override;

    MemTable kbmtblPartLog;
    MemTable kbmtblConfig;
    MemTable kbmtblConfigValue;
    MemTable kbmtblConfigSet;

    forms::ConfigChoiceGrid* cxvrtclgrdConfig = nullptr;
    QTableView* grdLog = nullptr;
    QPlainTextEdit* mmoRemark = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnClose = nullptr;

    QWidget* configArea() const { return m_configArea; }
    bool isAdding() const { return m_adding; }

private:
    void LoadKQPartConfig();
    void ShowConfig();
    // Asks for the log (with the memo's remark when adding); false when the call failed.
    bool LoadRemarkLog(bool adding);
    void sendReminder(const MemTable& document);
    void showCurrentRemark();
    void setAdding(bool adding);

    void btnAddClick();
    void btnCancelClick();
    void btnCloseClick();

    MemTableModel* m_logModel = nullptr;
    QWidget* m_configArea = nullptr;
    QScrollArea* m_configScroll = nullptr;
    bool m_hasAppend = false;
    bool m_adding = false;
};
