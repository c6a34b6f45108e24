#pragma once
#include <QColor>
#include <QPalette>
#include <QWidget>

#include <cstdint>

namespace ui {

// Colours written as $00BBGGRR numbers: the low byte is red, then green, then blue.
constexpr QRgb bgrToRgb(std::uint32_t bgr)
{
    return 0xFF000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

inline QColor bgrColor(std::uint32_t bgr)
{
    return QColor::fromRgb(bgrToRgb(bgr));
}

// Fills the widget's background with `colour`.
inline void fillBackground(QWidget* widget, const QColor& colour)
{
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
}

}  // namespace ui
