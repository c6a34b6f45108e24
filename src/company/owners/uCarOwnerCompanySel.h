#pragma once
// TFrmCarOwnerCompanySel ("选择车辆单位"): the picker the vehicle dialog opens to choose a vehicle's owner company,
// with a search by name or short name and the quick add and edit of a company. The caller calls datasel, runs it
// modally and, after result 1, reads Pid and Pname.

#include "frame/uBase.h"

#include <utility>

class MemTable;
class QLineEdit;
class QPushButton;
class QTableView;

namespace records {
class PickerCore;
class RecordTableModel;
}

class TFrmCarOwnerCompanySel : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmCarOwnerCompanySel(AppContext& context, QWidget* parent = nullptr);
    ~TFrmCarOwnerCompanySel() override;

    // The search of the current kind ("1" all, "2" by the search text, "3" the company Pid).
    void datasel();
    QString FSelKind() const;

    QString Pid;    // the chosen company's DocEntry
    QString Pname;  // and its full name

    // Run by forms::runModalWith: the chosen company's id and name.
    using Result = std::pair<QString, QString>;
    Result output() const { return {Pid, Pname}; }

    MemTable* kbmtblDataSel = nullptr;
    records::RecordTableModel* model = nullptr;
    QLineEdit* edtSearch = nullptr;
    QPushButton* btnSearch = nullptr;   // "查找单位"
    QTableView* grdDataSel = nullptr;
    QPushButton* btnAdd = nullptr;      // "新增单位"
    QPushButton* btnEdit = nullptr;     // "修改单位"
    QPushButton* btnSelect = nullptr;   // "选定单位"
    QPushButton* btnCancel = nullptr;

public slots:
    void btnSearchClick();
    void btnSelectClick();
    void btnAddClick();
    void btnEditClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void afterLoad();
    records::PickerCore* m_picker = nullptr;
};
