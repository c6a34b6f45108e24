#pragma once
// The parameter sheet of a car model as a grid of four columns (caption, value, caption, value), rows 27 pixels
// high. Caption cells are drawn on their own colour, right-aligned with a blank after the text; value cells on
// the grid's background, left-aligned with a blank before it. Every cell is filled from 4 pixels left of its
// rectangle so the grid line between cells does not show.

#include "enquiry/CarParamSheet.h"

#include <QColor>
#include <QTableWidget>

#include <array>

class CarParamGrid : public QTableWidget {
    Q_OBJECT
public:
    struct Look {
        QColor captionBack;
        QColor captionText;  // invalid: the grid's own text colour
        std::array<int, 4> widths;
    };
    // The vehicle-type dialog's look (green captions, white text) and the library browser's (light grey).
    static Look expandLook();
    static Look libraryLook();

    explicit CarParamGrid(const Look& look, QWidget* parent = nullptr);

    void setRows(const QList<carparams::Row>& rows);
    // The text of a cell (tests and the screen reader read it).
    QString cellText(int row, int column) const;

private:
    Look m_look;
};
