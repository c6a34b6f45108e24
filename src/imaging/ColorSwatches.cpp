/*
 * Builds an exclusive grid of checkable swatch buttons whose group ids are palette indices; a
 * click or a call to choose stores the colour in m_color and emits colorChosen.
 */
#include "imaging/ColorSwatches.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QToolButton>

namespace imaging {

const QList<QColor>& ColorSwatches::palette()
{
    // Built once on first call; its order fixes each button's id and grid cell, so reordering it
    // changes which colour an id maps to.
    static const QList<QColor> colors{
        QColor(0x00, 0x00, 0x00), QColor(0x80, 0x80, 0x80), QColor(0x80, 0x00, 0x00), QColor(0x80, 0x80, 0x00),
        QColor(0x00, 0x80, 0x00), QColor(0x00, 0x80, 0x80), QColor(0x00, 0x00, 0x80), QColor(0x80, 0x00, 0x80),
        QColor(0xFF, 0xFF, 0xFF), QColor(0xC0, 0xC0, 0xC0), QColor(0xFF, 0x00, 0x00), QColor(0xFF, 0xFF, 0x00),
        QColor(0x00, 0xFF, 0x00), QColor(0x00, 0xFF, 0xFF), QColor(0x00, 0x00, 0xFF), QColor(0xFF, 0x00, 0xFF),
    };
    return colors;
}

ColorSwatches::ColorSwatches(int columns, QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    const QList<QColor>& colors = palette();
    for (int i = 0; i < colors.size(); ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("swatch%1").arg(i));
        b->setCheckable(true);
        b->setFixedSize(20, 20);
        b->setToolTip(colors[i].name(QColor::HexRgb).toUpper());
        b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid #9A9A9A; }"
                                        "QToolButton:checked { border: 2px solid #1C5BB8; }")
                             .arg(colors[i].name()));
        m_group->addButton(b, i);
        // Row-major placement: with 8 columns, index 10 lands at row 1, column 2.
        grid->addWidget(b, i / columns, i % columns);
    }
    // Checks one swatch from the start so the group shows a choice before any click.
    m_group->button(0)->setChecked(true);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        m_color = palette().at(id);
        emit colorChosen(m_color);
    });
}

void ColorSwatches::choose(const QColor& color)
{
    // Only exact palette colours are accepted; any other colour returns without changing the check
    // or m_color and without emitting.
    const qsizetype i = palette().indexOf(color);
    if (i < 0)
        return;
    m_group->button(int(i))->setChecked(true);
    m_color = color;
    emit colorChosen(m_color);
}

}  // namespace imaging
