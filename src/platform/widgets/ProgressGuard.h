#pragma once
// The progress window around a long load: shown when the guard is made, hidden again on every way out of the
// load (an early return, an exception). Paged lists and the login's loading steps use it.
//
//     ui::ProgressGuard progress(services, this, QStringLiteral("读取单据信息："));
//     progress.step(20); … progress.step(100);

#include "platform/widgets/UiServices.h"

namespace ui {

class ProgressGuard {
public:
    ProgressGuard(UiServices& services, QWidget* parent, const QString& caption, int maximum = 100)
        : m_services(services)
    {
        m_services.showProgress(parent, caption, maximum);
    }
    ~ProgressGuard() { m_services.hideProgress(); }
    ProgressGuard(const ProgressGuard&) = delete;
    ProgressGuard& operator=(const ProgressGuard&) = delete;

    void step(int value) { m_services.updateProgress(value); }

private:
    UiServices& m_services;
};

}  // namespace ui
