#pragma once
// The five controls a custom-information form is made of: edit box, combo box, label, memo and the tri-state
// check box. Each carries its value binding ("info1" … "info30"), its template id and, in design state, the
// overlay that lets the designer select, move and resize it (kqDesign.TranPanel).

#include "controls/panelgrid/kqPanelGrid.CtrLib.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

namespace kq {

class TGlass;

// Control kinds as the template's c_type gives them.
enum TDesignCtlType : int {
    dctEdit = 1,
    dctComboBox = 2,
    dctLabel = 3,
    dctMemo = 4,
    dctCheckBox = 5,
};

// The most characters a value field holds; the controls the user types into stop there.
constexpr int kDesignValueMaxLength = 50;

// What the five designed controls share. A mixin beside the Qt widget base: `asDesignControl(widget)` finds it.
class TkqDesignControl {
public:
    virtual ~TkqDesignControl();

    QString info;    // the value field the control is bound to, or empty
    QString c_Guid;  // the template row's id
    int infoIndex = 0;

    virtual int ctlType() const = 0;
    virtual QWidget* widget() = 0;
    const QWidget* widget() const { return const_cast<TkqDesignControl*>(this)->widget(); }

    // The value text that is stored for the control: edit and memo text, the combo's shown text, the label's
    // caption, the check box's state digit.
    virtual QString valueText() const = 0;
    // Shows a stored value (the reverse of valueText).
    virtual void showValue(const QString& value) = 0;
    // The caption or text written into a template row.
    virtual QString captionText() const { return valueText(); }

    // Design state: while on, the control has an overlay (DPanel) parented like itself.
    bool UsesModel() const { return !m_glass.isNull(); }
    void setUsesModel(bool on);
    TGlass* DPanel() const { return m_glass.data(); }

    // The binding when it names a value field (info1 … info30, any letter case); empty otherwise, since a
    // binding to anything else (an id field, say) must never be written.
    QString validBinding() const;

private:
    QPointer<TGlass> m_glass;
};

// The designed control behind a widget, or null.
TkqDesignControl* asDesignControl(QObject* object);

class TkqDesignEdit : public QLineEdit, public TkqDesignControl {
    Q_OBJECT
public:
    explicit TkqDesignEdit(QWidget* parent = nullptr);
    int ctlType() const override { return dctEdit; }
    QWidget* widget() override { return this; }
    QString valueText() const override { return text(); }
    void showValue(const QString& value) override { setText(value); }
};

class TkqDesignComboBox : public QComboBox, public TkqDesignControl {
    Q_OBJECT
public:
    explicit TkqDesignComboBox(QWidget* parent = nullptr);
    int ctlType() const override { return dctComboBox; }
    QWidget* widget() override { return this; }
    QString valueText() const override { return currentText(); }
    // An editable combo shows any text; a list-only one selects the first item equal without regard to
    // letter case, and shows nothing when there is none.
    void showValue(const QString& value) override;

    // 1 editable, 2 choose from the list only; any other value is kept but leaves the style as it is.
    int cbbType() const { return m_cbbType; }
    void setcbbType(int value);

    // Replaces the items, keeping what is shown (or nothing) rather than picking the first item.
    void setItems(const QStringList& items);
    QStringList items() const;

private:
    void applyEditLimit();
    int m_cbbType = 0;
};

class TkqDesignLable : public QLabel, public TkqDesignControl {
    Q_OBJECT
public:
    explicit TkqDesignLable(QWidget* parent = nullptr);
    int ctlType() const override { return dctLabel; }
    QWidget* widget() override { return this; }
    QString valueText() const override { return text(); }
    void showValue(const QString& value) override { setText(value); }
};

class TkqDesignMemo : public QPlainTextEdit, public TkqDesignControl {
    Q_OBJECT
public:
    explicit TkqDesignMemo(QWidget* parent = nullptr);
    int ctlType() const override { return dctMemo; }
    QWidget* widget() override { return this; }
    QString valueText() const override { return toPlainText(); }
    // Stored texts may carry CR LF, CR or the parameter text's character 11 for a line break.
    void showValue(const QString& value) override;

private:
    void limitTypedText();
    bool m_showing = false;
};

// The tri-state box: 0 not yet answered (blue dot), 1 ticked (green tick), 2 crossed (red cross). Also used on
// its own (the configuration confirmation's boxes).
class TkqDesignCheckBox : public TKqSpeedButton, public TkqDesignControl {
    Q_OBJECT
public:
    explicit TkqDesignCheckBox(QWidget* parent = nullptr);
    int ctlType() const override { return dctCheckBox; }
    QWidget* widget() override { return this; }
    QString valueText() const override { return QString::number(m_check); }
    // The state read as an integer; text that is no number gives 0.
    void showValue(const QString& value) override;
    QString captionText() const override { return text(); }

    int Check() const { return m_check; }
    // Stores any value; 0, 1 and 2 show their glyph, others keep the glyph shown before.
    void setCheck(int value);
    // The state whose glyph is shown (what the user sees).
    int shownGlyph() const { return m_glyphState; }

    static QPixmap stateGlyph(int state);
    QSize sizeHint() const override { return {100, 22}; }

signals:
    void CheckChanged(int state);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void advance();
    int m_check = 0;
    int m_glyphState = 0;
};

}  // namespace kq
