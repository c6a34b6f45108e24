#pragma once
// A list of car models as cards: one card 260 pixels wide per model row, each a column of "caption：value" lines,
// flowing left to right and wrapping. Shown by the vehicle-type dialog and the VIN result dialog; read only.

#include <QListWidget>
#include <QStringList>

#include <utility>

class MemTable;

class ModelCardList : public QListWidget {
    Q_OBJECT
public:
    // The lines of a card: caption and the model column it shows.
    using Line = std::pair<QString, QString>;
    static constexpr int kCardWidth = 260;

    explicit ModelCardList(QList<Line> lines, QWidget* parent = nullptr);

    // The lines every card of a library model shows: sales name, short name, type, model year, engine,
    // displacement, gearbox, production year and maker.
    static QList<Line> modelLines();

    // One card per row of the table, the first one current; no cards for a closed table.
    void fill(const MemTable& models);
    QString emptyText() const { return QStringLiteral("当前没有相关车型信息"); }

signals:
    // The model row (of the table filled) made current, and the one double-clicked.
    void modelCurrent(int row);
    void modelActivated(int row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Line> m_lines;
};
