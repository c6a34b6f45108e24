/*
 * Runs a full-desktop screenshot as a modal, frameless, always-on-top dialog. SnapScreen resets
 * the state, grabs every screen into FScreenSource and sizes the window over the virtual desktop.
 * The dialog paints that image dimmed, and a left drag cuts a piece of it into the AnnotationView
 * child, which lies undimmed at the same place. Releasing on a usable rectangle sets FSnapFinish,
 * hides the hint and shows the tool bar, whose buttons pick the view's drawing tool, font size and
 * colour. Accept merges the drawings into m_snapPicture and the clipboard; save writes a JPEG and
 * then ends like cancel, so SnapScreen returns false.
 */
#include "chat/tools/kqChat.CutPicFrmRZ.h"

#include "chat/tools/ChatToolRules.h"
#include "imaging/AnnotationView.h"
#include "imaging/PictureFile.h"
#include "platform/widgets/Teardown.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/WindowPlacement.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>

namespace chat::tools {

namespace {

const QString kSnapHint = QStringLiteral("按住鼠标左键拖动进行截取，Esc取消截图。");
// The desktop behind the selection shows at this opacity (of 255) over black.
constexpr int kDimAlpha = 100;
constexpr int kPenWidth = 3;
constexpr int kUndoSteps = 100;
// Point sizes offered in the font list; ResetSnap goes back to kDefaultFontSize, and applyFontSize
// turns the chosen one into pixels.
const QStringList kFontSizes = {QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
                                QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
                                QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24")};
const QString kDefaultFontSize = QStringLiteral("16");
// The text font: the system's CJK font.
const QString kTextFamily = QStringLiteral("Noto Sans CJK SC");

// Which picture toolIcon draws; each tool-bar button gets one.
enum class Icon { Box, Ellipse, Text, Line, Undo, Save, Cancel, Accept };

// Paints the icon by hand on a transparent 40×40 pixmap with a round-capped 3-pixel dark pen, and
// the tool bar shows it at 20×20. Cancel and Accept change only the pen's colour, to red and to
// green.
QIcon toolIcon(Icon kind)
{
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0x33, 0x33, 0x33), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    switch (kind) {
    case Icon::Box: p.drawRect(8, 10, 24, 20); break;
    case Icon::Ellipse: p.drawEllipse(7, 10, 26, 20); break;
    case Icon::Text: {
        QFont f = QApplication::font();
        f.setPixelSize(28);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 40, 40), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case Icon::Line: p.drawLine(8, 32, 32, 8); break;
    case Icon::Undo: {
        QPainterPath path;
        path.moveTo(12, 16);
        path.lineTo(26, 16);
        path.cubicTo(36, 16, 36, 32, 26, 32);
        path.lineTo(16, 32);
        p.drawPath(path);
        p.drawLine(12, 16, 18, 10);
        p.drawLine(12, 16, 18, 22);
        break;
    }
    case Icon::Save:
        p.drawRoundedRect(8, 8, 24, 24, 3, 3);
        p.drawRect(14, 8, 12, 8);
        p.drawLine(14, 26, 26, 26);
        break;
    case Icon::Cancel:
        pen.setColor(QColor(0xD0, 0x3A, 0x3A));
        p.setPen(pen);
        p.drawLine(11, 11, 29, 29);
        p.drawLine(29, 11, 11, 29);
        break;
    case Icon::Accept:
        pen.setColor(QColor(0x1E, 0x8E, 0x3E));
        p.setPen(pen);
        p.drawPolyline(QPolygon({QPoint(9, 21), QPoint(17, 29), QPoint(31, 11)}));
        break;
    }
    return QIcon(pm);
}

// A 14×14 swatch of the colour with a grey frame: drawRect(0, 0, 13, 13) with a 1-pixel pen covers
// the outermost ring of the pixmap's pixels.
QIcon colorIcon(const QColor& color)
{
    QPixmap pm(14, 14);
    pm.fill(color);
    QPainter p(&pm);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, 0, 13, 13);
    return QIcon(pm);
}

// The standard colours of the pen list, red first chosen.
const QList<std::pair<QString, QColor>>& penColors()
{
    // Built once on first use. CbbColor lists the entries in this order, and the view's starting
    // colour is taken from entry 0, which is also the list's first current item.
    static const QList<std::pair<QString, QColor>> colors = {
        {QStringLiteral("红色"), QColor(255, 0, 0)},     {QStringLiteral("黑色"), QColor(0, 0, 0)},
        {QStringLiteral("白色"), QColor(255, 255, 255)}, {QStringLiteral("黄色"), QColor(255, 255, 0)},
        {QStringLiteral("绿色"), QColor(0, 128, 0)},     {QStringLiteral("亮绿"), QColor(0, 255, 0)},
        {QStringLiteral("蓝色"), QColor(0, 0, 255)},     {QStringLiteral("青色"), QColor(0, 255, 255)},
        {QStringLiteral("紫色"), QColor(128, 0, 128)},   {QStringLiteral("品红"), QColor(255, 0, 255)},
        {QStringLiteral("橙色"), QColor(255, 128, 0)},   {QStringLiteral("灰色"), QColor(128, 128, 128)},
    };
    return colors;
}

}  // namespace

// Sets up the overlay window, the hint, the hidden annotation view and the hidden tool bar;
// SnapScreen later sizes and shows it.
TfrmCutPicRZ::TfrmCutPicRZ(ui::UiServices& services, QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("frmCutPicRZ"));
    setWindowTitle(QStringLiteral("屏幕截图"));
    setModal(true);
    setMouseTracking(true);
    // The overlay lies over every screen whole, panels and task bars included: what is under them can be captured.
    ui::markCoversDesktop(this);

    lblHint = new QLabel(kSnapHint, this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setStyleSheet(QStringLiteral(
        "QLabel { background: rgba(20, 20, 20, 200); color: white; padding: 6px 12px; border-radius: 4px; }"));
    // Drags that start over the hint still reach the dialog's own mouse handlers.
    lblHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblHint->adjustSize();
    lblHint->move(16, 16);

    // The view stays hidden until a drag has a usable rectangle; with no frame, no scroll bars and
    // no fit margin, its picture sits over the desktop pixels it was copied from.
    imgnvctSnap = new imaging::AnnotationView(this);
    imgnvctSnap->setObjectName(QStringLiteral("imgnvctSnap"));
    imgnvctSnap->setFrameShape(QFrame::NoFrame);
    imgnvctSnap->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    imgnvctSnap->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    imgnvctSnap->setFitMargin(0);
    imgnvctSnap->setUndoLimit(kUndoSteps);
    imgnvctSnap->setScreenPenWidth(kPenWidth);
    imgnvctSnap->setTextFamily(kTextFamily);
    imgnvctSnap->hide();
    // Keeps the buttons' checks in step when the view changes its tool itself.
    connect(imgnvctSnap, &imaging::AnnotationView::toolChanged, this, &TfrmCutPicRZ::syncToolButtons);

    buildToolBar();
}

TfrmCutPicRZ::~TfrmCutPicRZ()
{
    // The base destructor hides the window after this: the focused field's last signals must not reach it.
    ui::disconnectChildrenFrom(this);
}

// Builds the hidden tool bar: four checkable drawing tools, the font-size and colour lists, then
// undo, save, cancel and accept. placeToolBar shows it once a selection is finished.
void TfrmCutPicRZ::buildToolBar()
{
    PnlTool = new QFrame(this);
    PnlTool->setObjectName(QStringLiteral("PnlTool"));
    PnlTool->setStyleSheet(QStringLiteral(
        "#PnlTool { background: #f7f7f7; border: 1px solid #8a8a8a; border-radius: 3px; }"
        "QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 2px; background: transparent; }"
        "QToolButton:hover { border-color: #9ab8dc; background: #e4eef9; }"
        "QToolButton:checked { border-color: #4a7fc1; background: #cfe0f5; }"
        "QComboBox { min-height: 22px; }"));
    auto* row = new QHBoxLayout(PnlTool);
    row->setContentsMargins(5, 3, 5, 3);
    row->setSpacing(2);
    // Every button, like both lists, is NoFocus, so the bar never takes keyboard focus from the
    // dialog or the view.
    auto button = [&](const char* name, Icon icon, const QString& hint, bool checkable) {
        auto* b = new QToolButton(PnlTool);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(toolIcon(icon));
        b->setIconSize(QSize(20, 20));
        b->setToolTip(hint);
        b->setCheckable(checkable);
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        return b;
    };
    BtnPutBox = button("BtnPutBox", Icon::Box, QStringLiteral("添加正方形"), true);
    BtnPutEllipse = button("BtnPutEllipse", Icon::Ellipse, QStringLiteral("添加圆型"), true);
    BtnPutText = button("BtnPutText", Icon::Text, QStringLiteral("添加文字"), true);
    btnPen = button("btnPen", Icon::Line, QStringLiteral("画线"), true);
    // All four tools go through toolClicked, which works out the tool from the button that was
    // pressed.
    for (QToolButton* b : {BtnPutBox, BtnPutEllipse, BtnPutText, btnPen})
        connect(b, &QToolButton::clicked, this, [this, b] { toolClicked(b); });

    Cbb1 = new QComboBox(PnlTool);
    Cbb1->setObjectName(QStringLiteral("Cbb1"));
    Cbb1->setToolTip(QStringLiteral("字体大小"));
    Cbb1->addItems(kFontSizes);
    Cbb1->setFocusPolicy(Qt::NoFocus);
    row->addWidget(Cbb1);
    // Only a change of index reaches applyFontSize, so ResetSnap also calls it itself after
    // restoring the default.
    connect(Cbb1, &QComboBox::currentIndexChanged, this, &TfrmCutPicRZ::applyFontSize);

    CbbColor = new QComboBox(PnlTool);
    CbbColor->setObjectName(QStringLiteral("CbbColor"));
    CbbColor->setToolTip(QStringLiteral("颜色"));
    CbbColor->setFocusPolicy(Qt::NoFocus);
    // Each item keeps its QColor as item data, and the index-change handler reads it back from
    // there.
    for (const auto& [name, color] : penColors())
        CbbColor->addItem(colorIcon(color), name, color);
    row->addWidget(CbbColor);
    connect(CbbColor, &QComboBox::currentIndexChanged, this,
            [this] { imgnvctSnap->setColor(CbbColor->currentData().value<QColor>()); });
    imgnvctSnap->setColor(penColors().first().second);

    auto* line = new QFrame(PnlTool);
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet(QStringLiteral("color: #c0c0c0;"));
    row->addWidget(line);
    BtnUndo = button("BtnUndo", Icon::Undo, QStringLiteral("撤销编辑"), false);
    connect(BtnUndo, &QToolButton::clicked, this, [this] { imgnvctSnap->undo(); });
    BtnSave = button("BtnSave", Icon::Save, QStringLiteral("保存到文件"), false);
    connect(BtnSave, &QToolButton::clicked, this, &TfrmCutPicRZ::BtnSaveClick);
    BtnCancel = button("BtnCancel", Icon::Cancel, QStringLiteral("取消"), false);
    connect(BtnCancel, &QToolButton::clicked, this, &TfrmCutPicRZ::BtnCancelClick);
    BtnAccept = button("BtnAccept", Icon::Accept, QStringLiteral("确定"), false);
    BtnAccept->setText(QStringLiteral("完成编辑"));
    BtnAccept->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(BtnAccept, &QToolButton::clicked, this, &TfrmCutPicRZ::BtnAcceptClick);
    PnlTool->adjustSize();
    PnlTool->hide();
}

// Returns a null image when there is no primary screen. Otherwise the image spans the virtual
// desktop, and each screen's grab is drawn at its geometry less the desktop's top-left. A screen
// at (-1920, 0) beside one at (0, 0) lands at x 0, and the other at x 1920. Areas no screen
// covers, and screens whose grab fails, stay black.
QImage TfrmCutPicRZ::captureDesktop()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return {};
    const QRect desktop = primary->virtualGeometry();
    QImage image(desktop.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    for (QScreen* screen : QGuiApplication::screens()) {
        const QPixmap shot = screen->grabWindow(0);
        if (!shot.isNull())
            p.drawPixmap(QRect(screen->geometry().topLeft() - desktop.topLeft(), screen->geometry().size()), shot);
    }
    return image;
}

// A work area given to setWorkArea wins. Otherwise the primary screen's available area is moved
// into window coordinates, whose origin is the virtual desktop's top-left, so (0, 0, 1920, 1040)
// on a desktop starting at (-1920, 0) becomes (1920, 0, 1920, 1040). With no primary screen the
// whole window is used.
QRect TfrmCutPicRZ::workArea() const
{
    if (m_workArea.isValid())
        return m_workArea;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return rect();
    return primary->availableGeometry().translated(-primary->virtualGeometry().topLeft());
}

// Puts every piece of state back to a fresh capture, so one dialog can be run again: no selection,
// no picture, no tool, a cross cursor, the hint shown and the default font size.
void TfrmCutPicRZ::ResetSnap()
{
    PnlTool->hide();
    imgnvctSnap->hide();
    imgnvctSnap->setPicture({});
    imgnvctSnap->setTool(imaging::Tool::None);
    syncToolButtons(imaging::Tool::None);
    FSnapFinish = false;
    FSnaped = false;
    FMouseDown = false;
    FSnapRect = {};
    m_snapPicture = {};
    setCursor(Qt::CrossCursor);
    Cbb1->setCurrentText(kDefaultFontSize);
    applyFontSize();
    lblHint->setText(kSnapHint);
    lblHint->adjustSize();
    lblHint->show();
    setToolTip(kSnapHint);
}

// A source set with setDesktopSource replaces the real grab. The window is placed at the virtual
// desktop's top-left with the image's size, so window and image pixels match one to one; with no
// primary screen it starts at (0, 0). The result is FSnaped as left by whichever button ended the
// dialog.
bool TfrmCutPicRZ::SnapScreen()
{
    ResetSnap();
    FScreenSource = (m_desktopSource ? m_desktopSource() : captureDesktop()).convertToFormat(QImage::Format_RGB32);
    QScreen* primary = QGuiApplication::primaryScreen();
    const QRect desktop = primary ? primary->virtualGeometry() : QRect(QPoint(0, 0), FScreenSource.size());
    setGeometry(QRect(desktop.topLeft(), FScreenSource.size()));
    // Blocks until accept or reject.
    m_services.execDialog(this);
    return FSnaped;
}

// Draws the whole desktop at about 39 % (100 / 255) over black. The selected part looks bright
// because the view child covers it with an undimmed copy.
void TfrmCutPicRZ::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setOpacity(kDimAlpha / 255.0);
    p.drawImage(0, 0, FScreenSource);
    if (FSnapRect.isValid() && imgnvctSnap->isVisible()) {
        p.setOpacity(1);
        p.setPen(QPen(QColor(0x1E, 0x90, 0xFF), 1));
        // A 1-pixel outline is drawn one pixel past right() and bottom(), so moving the top-left
        // out by one puts the frame just outside the selection on every side.
        p.drawRect(FSnapRect.adjusted(-1, -1, 0, 0));
    }
}

// Only a left press before the selection is finished starts a drag. After that, presses pass to
// the base class, and the view handles presses made on it.
void TfrmCutPicRZ::mousePressEvent(QMouseEvent* event)
{
    if (FSnapFinish || event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    FMouseDown = true;
    m_start = event->position().toPoint();
    event->accept();
}

void TfrmCutPicRZ::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking delivers moves with no button down as well; those are passed on.
    if (!FMouseDown) {
        QDialog::mouseMoveEvent(event);
        return;
    }
    // The selection follows the pointer from the press point.
    showSelection(snapRect(m_start, event->position().toPoint()));
    event->accept();
}

void TfrmCutPicRZ::mouseReleaseEvent(QMouseEvent* event)
{
    if (!FMouseDown || event->button() != Qt::LeftButton) {
        QDialog::mouseReleaseEvent(event);
        return;
    }
    FMouseDown = false;
    const QRect rect = snapRect(m_start, event->position().toPoint());
    showSelection(rect);
    if (!isSnapSelection(rect))
        return;  // the user may drag again
    // A usable selection ends the drag phase: later presses no longer start a new one, and accept
    // and save now do their work.
    FSnapFinish = true;
    setCursor(Qt::ArrowCursor);
    setToolTip({});
    lblHint->hide();
    placeToolBar();
    event->accept();
}

void TfrmCutPicRZ::showSelection(const QRect& rect)
{
    // Clipped to the captured image so copy() never reaches outside it. An unusable rectangle
    // hides the view; a usable one gives the view a fresh copy of that part of the desktop, placed
    // at the same coordinates.
    FSnapRect = rect.intersected(QRect(QPoint(0, 0), FScreenSource.size()));
    if (!isSnapSelection(FSnapRect)) {
        imgnvctSnap->hide();
    } else {
        imgnvctSnap->setGeometry(FSnapRect);
        imgnvctSnap->setPicture(FScreenSource.copy(FSnapRect));
        imgnvctSnap->raise();
        imgnvctSnap->show();
    }
    // Repaints the frame that paintEvent draws around the selection.
    update();
}

// Sized first so toolBarPosition gets the bar's real size.
void TfrmCutPicRZ::placeToolBar()
{
    PnlTool->adjustSize();
    PnlTool->move(toolBarPosition(FSnapRect, PnlTool->size(), workArea()));
    PnlTool->raise();
    PnlTool->show();
}

// Any button other than the first three maps to Line.
void TfrmCutPicRZ::toolClicked(QToolButton* button)
{
    const imaging::Tool tool = button == BtnPutBox       ? imaging::Tool::Rectangle
                               : button == BtnPutEllipse ? imaging::Tool::Ellipse
                               : button == BtnPutText    ? imaging::Tool::Text
                                                         : imaging::Tool::Line;
    // A second press on the chosen tool puts it down again.
    imgnvctSnap->setTool(imgnvctSnap->tool() == tool ? imaging::Tool::None : tool);
    // Checkable buttons flip their own check on a click. Setting all four from the view's tool
    // leaves at most one checked, and none after a second press.
    syncToolButtons(imgnvctSnap->tool());
}

void TfrmCutPicRZ::syncToolButtons(imaging::Tool tool)
{
    BtnPutBox->setChecked(tool == imaging::Tool::Rectangle);
    BtnPutEllipse->setChecked(tool == imaging::Tool::Ellipse);
    BtnPutText->setChecked(tool == imaging::Tool::Text);
    btnPen->setChecked(tool == imaging::Tool::Line);
}

// A size of 16 gives 21.33 pixels; text that is not a number gives 0.
void TfrmCutPicRZ::applyFontSize()
{
    // The list holds point sizes; the view takes pixels on the screen.
    imgnvctSnap->setScreenTextPixels(Cbb1->currentText().toInt() * 4.0 / 3.0);
}

// Does nothing until a selection is finished.
void TfrmCutPicRZ::BtnAcceptClick()
{
    if (!FSnapFinish)
        return;
    // No item is left selected when the view merges the drawings onto the picture.
    imgnvctSnap->scene()->clearSelection();
    m_snapPicture = imgnvctSnap->merged();
    // With no clipboard only the copy is skipped; the picture is still handed back.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(m_snapPicture);
    FSnaped = true;
    accept();
}

// Reached from the button and from Esc; SnapScreen then returns false.
void TfrmCutPicRZ::BtnCancelClick()
{
    FSnaped = false;
    reject();
}

// Does nothing until a selection is finished. The proposed name comes from m_clock, which setClock
// can replace. An empty path means the file dialog was cancelled, and the overlay stays open.
void TfrmCutPicRZ::BtnSaveClick()
{
    if (!FSnapFinish)
        return;
    const QString path = m_services.saveFileName(this, QStringLiteral("保存图片为"),
                                                     timeStampedPictureName(m_clock()),
                                                     QStringLiteral("图片格式 (*.jpg)"));
    if (path.isEmpty())
        return;
    imgnvctSnap->scene()->clearSelection();
    if (!imaging::writeJpeg(imgnvctSnap->merged(), path)) {
        // Nothing was saved: the user keeps the selection and may try another place.
        m_services.showInfoBox(QStringLiteral("图片保存失败。"), this);
        return;
    }
    m_services.showInfoBox(QStringLiteral("图片保存成功。"), this);
    // Even after a successful save the capture ends as not taken: SnapScreen returns false, and
    // the clipboard is left alone.
    FSnaped = false;
    reject();
}

// Esc goes through BtnCancelClick so that FSnaped ends false; other keys get the dialog's default
// handling.
void TfrmCutPicRZ::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        BtnCancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace chat::tools
