#pragma once
// TFrmBase: the common base of the business forms. List forms live as tabbed MDI children of the main window
// and free themselves when closed; record, picker and detail dialogs switch to the dialog style in their
// constructor and are created, run modally and freed by their caller (so they must never delete themselves).
//
// Descendants build their controls in the constructor and then call FormCreate(). Fields that want Enter to
// act as Tab are bound one by one with bindEnterAsTab(), so no other field changes what Enter does.

#include <QDialog>
#include <QPointer>

class QKeyEvent;
struct AppContext;
namespace ui {
class UiServices;
}

// Enter (Return or keypad Enter) in a bound field moves the focus on as Tab would and is not inserted.
// A plain filter object so forms outside the TFrmBase family (the login form) use the same rule.
class EnterAsTab : public QObject {
    Q_OBJECT
public:
    explicit EnterAsTab(QObject* parent = nullptr) : QObject(parent) {}

    // Installs the filter on the field; binding a field twice is harmless.
    void bind(QWidget* field);
    // Enter in `field` focuses `target` instead of the next control in tab order.
    void bindTo(QWidget* field, QWidget* target);

    // True for an Enter key press without Ctrl/Alt/Meta.
    static bool isEnterKey(const QKeyEvent* event);
    // Moves the focus from `from` to the next control of its window in tab order.
    static void focusNext(QWidget* from);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, QPointer<QWidget>> m_targets;
};

class TFrmBase : public QDialog {
    Q_OBJECT
public:
    enum class FormStyle { MdiChild, Dialog };
    // The title bar a dialog opens with.
    enum class TitleBar {
        Standard,        // what the dialog style gives
        TitleOnly,       // a title and no buttons: the dialog is left through its own buttons
        FixedTitleOnly,  // the same for a window of fixed size
        FixedWithClose,  // a fixed-size window whose title bar has a close button
    };

    // The session in `context` gives the default input method the form records on its fields.
    explicit TFrmBase(AppContext& context, QWidget* parent = nullptr);
    ~TFrmBase() override;

    FormStyle formStyle() const { return m_style; }
    bool isMdiChild() const { return m_style == FormStyle::MdiChild; }

    // The component whose object name equals `componentName` without regard to letter case; null when none.
    QObject* GetComponent(const QString& componentName) const;

    // The user's default input method as the session holds it. Linux input methods (IBus, Fcitx) are chosen
    // per desktop session, not per control, so the name is only kept: FormCreate records it on the edit
    // fields (property "imeName") and applies nothing. Password fields get input methods switched off.
    QString defImeName() const { return m_defImeName; }

    void bindEnterAsTab(QWidget* field);

protected:
    // Dialog descendants call this in their constructor (the design's "normal window, not visible").
    void setFormStyle(FormStyle style);
    // The opening of a dialog descendant's constructor: the dialog style, its object name and caption, its title
    // bar, and its fixed size (an empty size leaves the size to its layout).
    void openAsDialog(const QString& objectName, const QString& title, TitleBar titleBar = TitleBar::Standard,
                      QSize fixedSize = {});
    // Call after the controls exist.
    void FormCreate();
    // The form's own Enter handling when it has the focus itself.
    void keyPressEvent(QKeyEvent* event) override;
    // FormClose: an MDI child frees itself; a dialog is left to its caller.
    void closeEvent(QCloseEvent* event) override;

    AppContext& context() const { return m_context; }
    // The UI services of the context.
    ui::UiServices& services() const;

private:
    AppContext& m_context;
    FormStyle m_style = FormStyle::MdiChild;
    QString m_defImeName;
    EnterAsTab* m_enterAsTab = nullptr;
};

// Switches input methods off in a field: account numbers and passwords are typed directly, never composed
// (a password field is marked as hidden, sensitive text as well).
void disableInputMethod(QWidget* field);

// The application's CJK UI font at the given pixel size.
QFont formFont(int pixelSize = 12);
