#pragma once
// TFrmCarOwnerCompanySel ("选择车辆单位"): the picker the vehicle dialog opens to choose a vehicle's owner company,
// with a search by name or short name and the quick add and edit of a company. The caller calls datasel, runs it
// modally and, after result 1, reads Pid and Pname.

#include "company/RecordPickerForm.h"

#include <utility>

class TFrmCarOwnerCompanySel : public company::KeywordPickerForm {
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

public slots:
    void btnSearchClick() override;  // "查找单位"
    void btnSelectClick() override;  // "选定单位"
    void btnAddClick() override;     // "新增单位"
    void btnEditClick() override;    // "修改单位"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void afterLoad();
};
