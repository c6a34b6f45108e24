#pragma once
// A form's first load: run once, from the event loop, after the form was first shown (so the window is up while
// it loads). Made in the form's constructor; the form owns it. It tells when the server refused the form's own load
// for a right the user does not hold (the refusal was shown): what opened the form may close it again.
//
//     new forms::FirstShow(*this, [this] { GetOrderByID(); });

#include <QObject>

#include <functional>

class QWidget;

namespace forms {

class FirstShow : public QObject {
    Q_OBJECT
public:
    FirstShow(QWidget& form, std::function<void()> load);

signals:
    void refusedForRight();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();

    std::function<void()> m_load;
};

}  // namespace forms
