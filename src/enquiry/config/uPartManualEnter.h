#pragma once
// TFrmPartManualEnter ("手动录入配件信息"): a part the catalogue does not have, entered by hand. A name the
// catalogue knows is refused; a saved part is registered on the server under a new id (`Cpartid`, new for every
// attempt) before the wizard adds it as an enquiry line.
//
//     TFrmPartManualEnter dlg(context, parent);
//     dlg.edtPartName->setText(searchText);
//     if (services.execDialog(&dlg) == TFrmPartManualEnter::kSaved)
//         … dlg.Cpartid, dlg.partName(), dlg.qualityCode(), dlg.quantity(), dlg.partNo(), dlg.remark()

#include "frame/uBase.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace partconfig {
class PartNoEdit;
class QualityChoice;
class QuantityEdit;
class RemarkMemo;
}  // namespace partconfig

class TFrmPartManualEnter : public TFrmBase {
    Q_OBJECT
public:
    static constexpr int kSaved = 1;
    static constexpr int kCancelled = 2;

    explicit TFrmPartManualEnter(AppContext& context, QWidget* parent = nullptr);
    ~TFrmPartManualEnter() override;

    void reject() override;

    // The id the part was registered under (set by every attempt to save).
    QString Cpartid;

    // What the caller reads after kSaved.
    QString partName() const;
    QString qualityCode() const;
    QString quantity() const;
    QString partNo() const;
    QString remark() const;  // empty while the memo shows its prompt

    partconfig::PartNoEdit* edtPartNo = nullptr;
    QLineEdit* edtPartName = nullptr;
    QLabel* lblNameHint = nullptr;
    partconfig::QualityChoice* rgQuality = nullptr;
    partconfig::QuantityEdit* edtNum = nullptr;
    partconfig::RemarkMemo* mmoRemark = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void btnOKClick();
    void nameLeft();
    // "此为标准配件名称，无需手动录入" for a catalogue name, empty otherwise (also after a failed call, whose
    // query error was shown); nullopt when the form went away while the call waited.
    std::optional<QString> CheckStandardPartName();
    // True when the server registered the part; nullopt when the form went away.
    std::optional<bool> RegisterManualPart();
};
