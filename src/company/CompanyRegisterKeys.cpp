/*
 * Filters typed characters one key at a time against the allowed class, while a validator covers
 * text that reaches the field by other ways.
 */
#include "company/CompanyRegisterKeys.h"

#include "frame/uBase.h"
#include "platform/widgets/TypedKeys.h"
#include "platform/widgets/UiServices.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace companyregister {

RegisterKeyFilter::RegisterKeyFilter(ui::UiServices& services, const QString& allowed, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_allowed(allowed)
    , m_typed(QStringLiteral("^[") + allowed + QStringLiteral("]+$"))
{
}

void RegisterKeyFilter::attach(QLineEdit* edit)
{
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[") + m_allowed + QStringLiteral("]*")), edit));
    edit->installEventFilter(this);
}

bool RegisterKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter is consumed here and moves the focus on, so the field never sees it.
    if (EnterAsTab::isEnterKey(key)) {
        EnterAsTab::focusNext(qobject_cast<QWidget*>(watched));
        return true;
    }
    // Keys that ui::typesCharacter reports as typing nothing reach the field unchecked.
    if (!ui::typesCharacter(*key))
        return QObject::eventFilter(watched, event);
    const QString text = key->text();
    if (m_typed.match(text).hasMatch())
        return QObject::eventFilter(watched, event);
    // A refused character is swallowed after the beep, so the field's text stays as it was.
    m_services.beep();
    return true;
}

}  // namespace companyregister
