#pragma once
// TFrmDesignInfo, the property dialog "属性" of a designed control: the items and editability of a combo box,
// the caption of a label or check box, and the control's binding, position and size. Opened by an overlay's
// double-click; non-modal, on top, and freed when closed. It holds guarded pointers only, so the control or its
// overlay may be deleted while it is open (saving then changes nothing).

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace kq {

class TGlass;

class TFrmDesignInfo : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 431;
    static constexpr int kFullHeight = 248;
    static constexpr int kComboHeight = 233;
    static constexpr int kCaptionHeight = 118;

    explicit TFrmDesignInfo(QWidget* parent = nullptr);

    // Opens the dialog for the control of the given kind and its overlay; an edit box has nothing to set, so
    // the dialog is not shown for it. Always 0.
    int ShowInfo(int CtlType, QWidget* ctl, TGlass* _Glass);

    QWidget* FOperateCtrl() const { return m_ctl.data(); }
    TGlass* FGLASS() const { return m_glass.data(); }
    int FCtlType() const { return m_ctlType; }

    QLabel* lbl9;
    QComboBox* cbb3;
    QLabel* lbl10;
    QPlainTextEdit* mmo1;
    QLabel* lbl1;
    QLineEdit* edt1;
    QWidget* pnlBottom;
    QPushButton* Button1;
    // Carried through the dialog, never shown.
    QComboBox* cbbinfo;
    QComboBox* cbbType;
    QLineEdit* edtTop;
    QLineEdit* edtLeft;
    QLineEdit* edtHeight;
    QLineEdit* edtWidth;

public slots:
    void Button1Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setComboGroupVisible(bool on);
    void setCaptionGroupVisible(bool on);
    void selectBinding(const QString& binding);

    QPointer<QWidget> m_ctl;
    QPointer<TGlass> m_glass;
    int m_ctlType = 0;
};

}  // namespace kq
