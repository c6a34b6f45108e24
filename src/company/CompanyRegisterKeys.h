#pragma once
// The key filter of the registration's number fields: only the allowed characters may be typed, anything else is
// dropped with the system beep; Enter moves on to the next field. A validator keeps pasted text to the same
// characters.

#include <QObject>
#include <QRegularExpression>
#include <QString>

class QLineEdit;
namespace ui {
class UiServices;
}

namespace companyregister {

class RegisterKeyFilter : public QObject {
    Q_OBJECT
public:
    // `allowed`: a regular-expression character class, e.g. "0-9" or "0-9A-Za-z\\-".
    RegisterKeyFilter(ui::UiServices& services, const QString& allowed, QObject* parent);
    void attach(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::UiServices& m_services;
    QString m_allowed;
    QRegularExpression m_typed;
};

}  // namespace companyregister
