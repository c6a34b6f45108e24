#pragma once
// The fields the part dialogs share: the quality choice (新件/旧件 carrying their quality ids), the part-number
// edit, the hidden quantity edit, the description memo with its silver prompt, the silver section titles, and
// the "基本配置" block that the part configuration and the linked-part configuration both show.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

class QBoxLayout;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace forms {
class ConfigChoiceGrid;
}

namespace ui {
class UiServices;
}

namespace partconfig {

// A silver title bar with white bold text.
QLabel* sectionTitle(const QString& text, QWidget* parent);
// A field caption, right-aligned; a leading "*" drawn red.
QLabel* fieldCaption(const QString& text, QWidget* parent);
// A button of a dialog's button row: Enter in a field never presses it by default.
QPushButton* dialogButton(const QString& text, const QString& objectName, QWidget* parent);
// Such a button, added at the end of `row`.
QPushButton* rowButton(QBoxLayout* row, const QString& text, const QString& objectName, QWidget* parent);

// The section of a configuration grid ("pnlConfig"): `grid`, with the category caption, in a frameless scroll area
// that fits it to its width, `sideMargin` from the section's sides.
struct ConfigSection {
    QWidget* section = nullptr;
    QScrollArea* scroll = nullptr;
};
ConfigSection configSection(QWidget* parent, forms::ConfigChoiceGrid* grid, Qt::ScrollBarPolicy horizontal,
                            int sideMargin);

// "新件" (pqNew) and "旧件" (pqUsed) in a group of three columns.
class QualityChoice : public QWidget {
    Q_OBJECT
public:
    explicit QualityChoice(QWidget* parent = nullptr);
    // The chosen quality's id; empty when none is chosen.
    QString code() const;
    // Chooses the item with this id; any other text leaves nothing chosen.
    void setCode(const QString& id);
    void focusChoice();

    QRadioButton* newButton() const { return m_new; }
    QRadioButton* usedButton() const { return m_used; }

private:
    QButtonGroup* m_group = nullptr;
    QRadioButton* m_new = nullptr;
    QRadioButton* m_used = nullptr;
};

// The part number: always upper case. With the ASCII rule, a typed character from U+20AC upwards is refused
// with a beep and, after every change, every character from code 128 upwards is removed and the caret goes to
// the end (committed input-method text and pasted text are caught by the second step).
class PartNoEdit : public QLineEdit {
    Q_OBJECT
public:
    PartNoEdit(ui::UiServices& services, bool asciiOnly, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void normalise();

    ui::UiServices& m_services;
    bool m_asciiOnly = true;
    bool m_normalising = false;
};

// The quantity: at most 4 characters; only the digits and Backspace are taken, anything else typed (Enter too)
// is refused with a beep.
class QuantityEdit : public QLineEdit {
    Q_OBJECT
public:
    QuantityEdit(ui::UiServices& services, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ui::UiServices& m_services;
};

// The description memo: its prompt (also its hint) in silver while it is empty or blank; Enter moves the focus
// to the target (the dialog's "确定") instead of starting a line.
class RemarkMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit RemarkMemo(QWidget* parent = nullptr);
    void setEnterTarget(QWidget* target) { m_enterTarget = target; }
    // The description to hand back (partconfig::remarkFromMemo): empty while only the prompt shows.
    QString remark() const;
    void setRemark(const QString& remark);
    // Whether the prompt shows (the memo holds nothing but blanks).
    bool showsPrompt() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_enterTarget = nullptr;
};

// "基本配置": the title, the quality with the hidden quantity, the part number and the description.
class PartBasicsPanel : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString qualityCaption;  // "*需求品质：" or "*品质："
        bool asciiPartNo = true;
        bool boldEntries = false;
    };
    PartBasicsPanel(ui::UiServices& services, const Options& options, QWidget* parent = nullptr);

    QualityChoice* quality = nullptr;
    QuantityEdit* edtNum = nullptr;
    PartNoEdit* edtPartNo = nullptr;
    RemarkMemo* mmoRemark = nullptr;
};

}  // namespace partconfig
