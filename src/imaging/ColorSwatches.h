#pragma once
// A small grid of colour swatches for the pen colour of new annotations; exactly one is chosen.

#include <QColor>
#include <QList>
#include <QWidget>

class QButtonGroup;

namespace imaging {

class ColorSwatches : public QWidget {
    Q_OBJECT
public:
    // The swatches in `columns` columns; black is chosen at first.
    explicit ColorSwatches(int columns = 8, QWidget* parent = nullptr);

    static const QList<QColor>& palette();
    QColor color() const { return m_color; }
    void choose(const QColor& color);

signals:
    void colorChosen(const QColor& color);

private:
    QButtonGroup* m_group = nullptr;
    QColor m_color = Qt::black;
};

}  // namespace imaging
