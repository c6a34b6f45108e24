#pragma once
// The faint mark laid over a picture in the detail view: 181 × 26, white, at most 40 % opaque, a short
// line of text between two bars, centred on the picture.

#include <QImage>

namespace imaging {

inline constexpr int kMarkWidth = 181;
inline constexpr int kMarkHeight = 26;
// Largest opacity of any mark pixel (0 … 255).
inline constexpr int kMarkMaxAlpha = 102;

QImage faintMark();
// The picture with the mark drawn once at ((picture − mark) / 2, rounded).
QImage withCentredMark(const QImage& picture, const QImage& mark = faintMark());

}  // namespace imaging
