/*
 * Builds the parts of a step diagram. statusStepPicture paints one step at kStatusStepSize,
 * statusStepLine makes a connector of the same height, and statusExplanationBox makes the
 * read-only text below. Each call returns a new object, and the frame and edit get the given
 * widget as parent.
 */
#include "forms/StatusSteps.h"

#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>

namespace forms {

QPixmap statusStepPicture(bool reached, int number)
{
    constexpr int size = kStatusStepSize;
    const qreal ratio = 2.0;
    // The pixmap has twice the pixels and a device pixel ratio of 2, so the 32-unit picture stays
    // sharp on high-density screens while every drawing call below uses logical units.
    QPixmap pm(int(size * ratio), int(size * ratio));
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The disc is inset by 2 on each side so the 2-pixel ring is not clipped at the edge: a
    // 32-unit picture gives a 28-wide disc running from 2 to 30.
    const QRectF disc(2, 2, size - 4, size - 4);
    if (reached) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2B, 0x7B, 0xD6));
        p.drawEllipse(disc);
        QPainterPath tick;
        // The tick's points are in the same logical units and lie inside the 2..30 disc.
        tick.moveTo(9, 16.5);
        tick.lineTo(14, 21.5);
        tick.lineTo(23, 11);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    } else {
        p.setPen(QPen(QColor(0xB4, 0xB9, 0xC0), 2));
        p.setBrush(QColor(0xF4, 0xF5, 0xF7));
        p.drawEllipse(disc);
        // A zero or negative number leaves the ring empty.
        if (number > 0) {
            QFont f = p.font();
            f.setPixelSize(14);
            f.setBold(true);
            p.setFont(f);
            p.setPen(QColor(0x8A, 0x90, 0x99));
            p.drawText(disc, Qt::AlignCenter, QString::number(number));
        }
    }
    return pm;
}

QFrame* statusStepLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Raised);
    line->setLineWidth(1);
    line->setMidLineWidth(1);
    line->setMinimumWidth(30);
    line->setFixedHeight(kStatusStepSize);
    return line;
}

QPlainTextEdit* statusExplanationBox(QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    // The box takes no focus, so tabbing through the dialog skips it.
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #F6F8FB; color: #40464F; padding: 6px; }"));
    return memo;
}

}  // namespace forms
