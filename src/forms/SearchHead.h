#pragma once
// What the search heads of the card lists do alike: the "更多筛选条件" link shows and hides the further conditions
// and has the head laid out again; Right in the vehicle field opens the vehicle picker; Enter in a chosen field
// searches, and Enter in the status selector goes on to a further condition while those are shown, else searches.
// A search runs once at a time, its buttons disabled while it does. The form builds its head and says which of its
// fields behave so; what differs among the lists stays in the form.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

struct AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace paging {

// Opens the vehicle register's picker over `form` (nothing happens without one); a choice puts the vehicle's id in
// `ownerId` and its name in `field`. Nothing is touched when the form went away while the picker was up.
void pickOwner(AppContext& context, QWidget* form, QLineEdit* field, QString& ownerId);

class SearchHead : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> search;     // the form's search
        std::function<void()> pickOwner;  // the form's vehicle picker
        std::function<void()> relayout;   // lays the head out again after the further conditions showed or hid
    };

    SearchHead(QObject* parent, Actions actions);

    // The link and the panel of further conditions it shows and hides.
    void setMore(QLabel* link, QWidget* further);
    bool moreShown() const;
    // Shows the further conditions when hidden and hides them when shown; the link says what it does next.
    void toggleMore();

    // Right in the field opens the vehicle picker.
    void pickOnRight(QWidget* field);
    // Enter in the field searches.
    void searchOnEnter(QWidget* field);
    // Enter in the selector focuses `furtherField` while the further conditions are shown, else searches.
    void enterToFurther(QWidget* selector, QWidget* furtherField);

    // The buttons disabled while a search runs.
    void setSearchButtons(const QList<QPushButton*>& buttons);
    // Runs `search` unless one runs already, the search buttons disabled meanwhile. True when it ran and the form
    // is still there afterwards (the search waits for the server, and the form may be closed meanwhile).
    bool run(const std::function<void()>& search);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Actions m_actions;
    // The watched objects are held as plain objects: the filter also sees the events a widget gets while it is being
    // destroyed, when it is no longer the label or field it was, and a typed pointer to it must not be formed then.
    QPointer<QObject> m_link;
    QPointer<QWidget> m_further;
    QPointer<QObject> m_picker;
    QPointer<QObject> m_searcher;
    QPointer<QObject> m_selector;
    QPointer<QWidget> m_furtherField;
    QList<QPointer<QPushButton>> m_searchButtons;
    bool m_searching = false;
};

}  // namespace paging
