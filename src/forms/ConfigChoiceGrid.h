#pragma once
// The choice grid of a part's configuration sheet: a category row on top, then one row per configuration item,
// its caption on the left (right-aligned in a header column) and its choices on the right, all options of an
// item on one line: a radio group for a single-choice item (one Tab stop, the arrows choose), a check box for each
// option of a multiple-choice item (each a Tab stop), nothing for an item of any other kind. Editable in the configuration dialogs, read-only where a line's choices are
// only shown (the remark log).
//
// A single-choice row keeps the id it was given even when none of its options carries that id (an option the
// platform has since removed): such a row shows no option chosen but still counts as chosen and hands the id
// back, so editing a line never drops a stored choice silently. A multiple-choice row is ticked by positions
// (counted from 0) and answers the ticked positions in order.

#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QGridLayout;

namespace forms {

struct ChoiceOption {
    QString id;       // may be empty for an option known by its position only
    QString caption;
};

struct ChoiceRow {
    enum Kind { Single = 0, Multiple = 1 };
    QString itemId;
    QString caption;  // as shown ("*颜色："); a leading "*" is drawn red
    int selModel = Single;  // Single, Multiple, anything else: a caption-only row
    QList<ChoiceOption> options;
};

class ConfigChoiceGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderWidth = 101;
    static constexpr int kRowHeight = 25;
    static constexpr int kCategoryHeight = 30;

    explicit ConfigChoiceGrid(QWidget* parent = nullptr);

    // The height the grid takes with this many item rows shown (the category row and the frame included).
    static int heightForRows(int rows) { return kCategoryHeight + rows * kRowHeight + 2; }
    ~ConfigChoiceGrid() override;

    void setCategoryCaption(const QString& caption);
    QString categoryCaption() const;

    // Removes every item row (the category row stays).
    void clearRows();
    // Appends an item row; answers its index.
    int addRow(const ChoiceRow& row);
    int rowCount() const { return int(m_rows.size()); }
    const ChoiceRow& row(int index) const;

    // Single choice: the chosen option's id (or the kept id, see above); empty when nothing is chosen.
    QString singleValue(int index) const;
    void setSingleValue(int index, const QString& id);
    // Multiple choice: the ticked positions in ascending order.
    QList<int> tickedPositions(int index) const;
    void setTickedPositions(int index, const QList<int>& positions);
    // Whether the row holds a choice (a caption-only row never does).
    bool hasChoice(int index) const;

    // The row the user works in (highlighted); -1 when none.
    int currentRow() const { return m_current; }
    // Makes the row current and gives the keyboard focus to its first choice.
    void focusRow(int index);

    // Read-only grids show the choices but take no clicks or keys.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // The option buttons of a row, in option order (for the forms' tests and key handling).
    QList<QAbstractButton*> buttons(int index) const;

signals:
    // The user changed the choice of a row.
    void choiceChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RowWidgets {
        QLabel* caption = nullptr;
        QWidget* editor = nullptr;
        // The option buttons in option order. Only a single choice's are a group: a group's buttons are one Tab
        // stop that the arrows move in, where each box of a multiple choice is a Tab stop of its own.
        QList<QAbstractButton*> buttons;
        QButtonGroup* group = nullptr;
        QString keptId;  // single choice: the stored id, also when no option carries it
    };

    void setCurrentRow(int index);
    void applyRowStyle(int index);
    int rowOfButton(QObject* button) const;

    QGridLayout* m_layout = nullptr;
    QLabel* m_category = nullptr;
    QList<ChoiceRow> m_rows;
    QList<RowWidgets> m_widgets;
    int m_current = -1;
    bool m_readOnly = false;
};

}  // namespace forms
