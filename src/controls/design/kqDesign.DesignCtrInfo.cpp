/*
 * Builds and drives a designed control's property dialog. The constructor lays out two overlapping
 * groups at the top (combo editability and items, or a caption), a bottom bar with the save
 * button, and hidden widgets that carry the binding, kind and geometry. ShowInfo copies one
 * control into those widgets, chooses which group shows and sets the dialog's height. Button1Click
 * writes the widgets back to that control and its overlay, then closes. ShowInfo must run first,
 * since only it sets m_ctl, m_glass and m_ctlType; without them saving only closes the dialog.
 */
#include "controls/design/kqDesign.DesignCtrInfo.h"

#include "controls/design/kqDesign.DesignCtl.h"
#include "controls/design/kqDesign.DesignDB.h"
#include "controls/design/kqDesign.TranPanel.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace kq {

namespace {

// A width or height of zero or less takes the size hint in that direction; the labels pass only
// left and top, so they get their natural size.
template <typename T>
T* place(T* widget, const QString& name, int left, int top, int width = -1, int height = -1)
{
    widget->setObjectName(name);
    widget->move(left, top);
    widget->resize(width > 0 ? width : widget->sizeHint().width(), height > 0 ? height : widget->sizeHint().height());
    return widget;
}

// Holds a number as text; Button1Click reads it back with toInt, where empty text gives 0.
QLineEdit* hiddenNumber(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->hide();
    return edit;
}

}  // namespace

TFrmDesignInfo::TFrmDesignInfo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmDesignInfo"));
    setWindowTitle(QStringLiteral("属性"));
    // Every close(), including the one after saving, deletes the dialog, so one instance serves a
    // single opening.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPointSize(9);
    setFont(f);
    // Only the full height is set here; ShowInfo replaces it with the height for the control's
    // kind.
    setFixedSize(kWidth, kFullHeight);

    // The combo group and the caption group share the top of the dialog; the kind decides which one shows.
    lbl9 = place(new QLabel(QStringLiteral("下拉框可编辑:"), this), QStringLiteral("lbl9"), 8, 8);
    cbb3 = place(new QComboBox(this), QStringLiteral("cbb3"), 8, 27, 163, 22);
    cbb3->addItems({QStringLiteral("是"), QStringLiteral("否")});
    // Starts with nothing selected; ShowInfo selects 是 or 否 only for combo types 1 and 2.
    cbb3->setCurrentIndex(-1);
    lbl10 = place(new QLabel(QStringLiteral("下拉框内容:"), this), QStringLiteral("lbl10"), 8, 54);
    mmo1 = place(new QPlainTextEdit(this), QStringLiteral("mmo1"), 8, 73, 163, 89);
    mmo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmo1->setLineWrapMode(QPlainTextEdit::NoWrap);

    lbl1 = place(new QLabel(QStringLiteral("显示文本:"), this), QStringLiteral("lbl1"), 8, 8);
    edt1 = place(new QLineEdit(this), QStringLiteral("edt1"), 8, 26, 163, 22);

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setAutoFillBackground(true);
    QPalette bar = pnlBottom->palette();
    bar.setColor(QPalette::Window, bar.color(QPalette::Window).darker(106));
    pnlBottom->setPalette(bar);
    auto* rule = new QFrame(pnlBottom);
    rule->setObjectName(QStringLiteral("pnlBottomRule"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    // A fixed width is enough because the dialog's width is fixed at kWidth.
    rule->setGeometry(0, 0, kWidth, 2);
    Button1 = new QPushButton(QStringLiteral("保存"), pnlBottom);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFrmDesignInfo::Button1Click);

    cbbinfo = new QComboBox(this);
    cbbinfo->setObjectName(QStringLiteral("cbbinfo"));
    // Index n - 1 holds field n, so the list's texts are exactly the names a valid binding can
    // take.
    for (int n = 1; n <= kDesignValueFields; ++n)
        cbbinfo->addItem(valueFieldName(n));
    cbbinfo->setCurrentIndex(-1);
    cbbinfo->hide();
    cbbType = new QComboBox(this);
    cbbType->setObjectName(QStringLiteral("cbbType"));
    // Index is kind minus 1 for kinds 1 to 4; the check box has no entry and leaves the list
    // unselected.
    cbbType->addItems({QStringLiteral("编辑框"), QStringLiteral("下拉框"), QStringLiteral("标签"), QStringLiteral("文本框")});
    cbbType->setCurrentIndex(-1);
    cbbType->hide();
    edtTop = hiddenNumber(this, QStringLiteral("edtTop"));
    edtLeft = hiddenNumber(this, QStringLiteral("edtLeft"));
    edtHeight = hiddenNumber(this, QStringLiteral("edtHeight"));
    edtWidth = hiddenNumber(this, QStringLiteral("edtWidth"));
}

void TFrmDesignInfo::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    constexpr int barHeight = 26;
    // Runs again whenever ShowInfo changes the fixed height, so the bar follows the bottom edge.
    // For kCaptionHeight 118 the bar sits at y 92 and the button at x 368, 57 wide and 22 high.
    pnlBottom->setGeometry(0, height() - barHeight, width(), barHeight);
    Button1->setGeometry(width() - 57 - 6, 2, 57, barHeight - 4);
}

void TFrmDesignInfo::setComboGroupVisible(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(lbl9), static_cast<QWidget*>(cbb3), static_cast<QWidget*>(lbl10),
                       static_cast<QWidget*>(mmo1)})
        w->setVisible(on);
}

void TFrmDesignInfo::setCaptionGroupVisible(bool on)
{
    lbl1->setVisible(on);
    edt1->setVisible(on);
}

void TFrmDesignInfo::selectBinding(const QString& binding)
{
    // The list holds info1 … info30 only: any other binding selects nothing and is dropped on saving.
    cbbinfo->setCurrentIndex(binding.isEmpty() ? -1 : cbbinfo->findText(binding, Qt::MatchFixedString));
}

int TFrmDesignInfo::ShowInfo(int CtlType, QWidget* ctl, TGlass* _Glass)
{
    // Returns before storing anything, so an edit box leaves an already open dialog unchanged.
    if (CtlType == dctEdit)
        return 0;
    // A widget that is not a designed control also returns without showing the dialog or storing
    // state.
    TkqDesignControl* control = asDesignControl(ctl);
    if (!control)
        return 0;
    m_ctl = ctl;
    m_glass = _Glass;
    m_ctlType = CtlType;
    selectBinding(control->info);

    switch (CtlType) {
    case dctComboBox: {
        auto* combo = static_cast<TkqDesignComboBox*>(control);
        setFixedHeight(kComboHeight);
        setComboGroupVisible(true);
        setCaptionGroupVisible(false);
        mmo1->setPlainText(combo->items().join(QLatin1Char('\n')));
        // cbbType 1 selects index 0 (是), 2 selects index 1 (否), any other value selects nothing,
        // and saving then stores 0.
        cbb3->setCurrentIndex(combo->cbbType() == 1 ? 0 : combo->cbbType() == 2 ? 1 : -1);
        break;
    }
    case dctLabel:
    case dctCheckBox:
        setFixedHeight(kCaptionHeight);
        setComboGroupVisible(false);
        setCaptionGroupVisible(true);
        // For a check box this is its caption text, not the state digit that valueText gives.
        edt1->setText(control->captionText());
        break;
    default:  // a memo has nothing of its own to set; the dialog keeps both groups
        setFixedHeight(kFullHeight);
        setComboGroupVisible(true);
        setCaptionGroupVisible(true);
        break;
    }

    edtTop->setText(QString::number(ctl->y()));
    edtLeft->setText(QString::number(ctl->x()));
    edtHeight->setText(QString::number(ctl->height()));
    edtWidth->setText(QString::number(ctl->width()));
    // A check box (5) gives -1.
    cbbType->setCurrentIndex(CtlType >= dctEdit && CtlType <= dctMemo ? CtlType - 1 : -1);
    // Non-modal, so ShowInfo returns at once; Button1Click runs later from the save button.
    show();
    raise();
    return 0;
}

void TFrmDesignInfo::Button1Click()
{
    // Both pointers are guarded: a deleted control or overlay, or a dialog opened without
    // ShowInfo, leads only to close().
    TkqDesignControl* control = asDesignControl(m_ctl.data());
    if (!control || !m_glass) {
        close();
        return;
    }
    // With nothing selected the text is empty, so a binding the list does not hold is saved as
    // empty.
    const QString binding = cbbinfo->currentText();
    switch (m_ctlType) {
    case dctComboBox: {
        auto* combo = static_cast<TkqDesignComboBox*>(control);
        control->info = binding;
        // Example: "A\nB\n" splits to A, B and an empty line, which is removed; an empty memo
        // gives no items. Blank lines inside the text stay as empty items.
        QStringList lines = mmo1->toPlainText().split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();  // a memo's closing line break adds no item
        combo->setItems(lines);
        // Index 0 gives 1 (editable), 1 gives 2 (list only), and no selection (-1) gives 0.
        combo->setcbbType(cbb3->currentIndex() + 1);
        break;
    }
    case dctLabel:
        control->info = binding;
        static_cast<TkqDesignLable*>(control)->setText(edt1->text());
        break;
    case dctCheckBox:
        control->info = binding;
        static_cast<TkqDesignCheckBox*>(control)->setText(edt1->text());
        break;
    case dctMemo:
        control->info = binding;
        break;
    default:
        break;
    }
    // The position fields hold the geometry of the moment the dialog opened.
    const int left = edtLeft->text().toInt();
    const int top = edtTop->text().toInt();
    const int height = edtHeight->text().toInt();
    const int width = edtWidth->text().toInt();
    m_ctl->setGeometry(left, top, width, height);
    // The overlay covers the control's height and extends 2 pixels on the left and right: a
    // control at (10, 20), 100 × 22, gets an overlay at (8, 20), 104 × 22.
    m_glass->setGeometry(left - 2, top, width + 4, height);
    m_glass->update();
    close();
}

}  // namespace kq
