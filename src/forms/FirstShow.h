#pragma once
// A form's first load: run once, from the event loop, after the form was first shown (so the window is up while
// it loads). Made in the form's constructor; the form owns it.
//
//     new forms::FirstShow(*this, [this] { GetOrderByID(); });

#include <QObject>

#include <functional>

class QWidget;

namespace forms {

class FirstShow : public QObject {
public:
    FirstShow(QWidget& form, std::function<void()> load);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_load;
};

}  // namespace forms
