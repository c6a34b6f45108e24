/*
 * Checks rights through the session database and shows a warning box when a required check fails.
 * `holds` only asks `CheckOperateRights`. `require` and both `requireAny` overloads end in the
 * `QStringList` form, which asks `CheckOperateRightsNow`. `requireRightsAdmin` does the same for
 * `rights::returnManage` alone, with its own text.
 */
#include "remote/Rights.h"

#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/uApplicationDatabase.h"
#include "platform/core/Vocabulary.h"

QString RightsGate::noRightText()
{
    return domain::refusals::featureDenied;
}

QString RightsGate::noRightsAdminText()
{
    return QStringLiteral("您没有权限进行操作，如果您要进行操作，请联系管理员。");
}

RightsGate::RightsGate(TdmApplicationDatabase& database, ui::UiServices& services)
    : m_database(database)
    , m_services(services)
{
}

RightsGate::RightsGate(const AppContext& context)
    : RightsGate(context.database(), context.services())
{
}

bool RightsGate::holds(const QString& rightId) const
{
    return m_database.CheckOperateRights(rightId);
}

bool RightsGate::require(const QString& rightId, QWidget* parent) const
{
    return requireAny({rightId}, parent);
}

bool RightsGate::requireAny(std::initializer_list<QString> rightIds, QWidget* parent) const
{
    return requireAny(QStringList(rightIds), parent);
}

bool RightsGate::requireAny(const QStringList& rightIds, QWidget* parent) const
{
    // The whole list goes to one `CheckOperateRightsNow` call, so any single held right passes.
    if (m_database.CheckOperateRightsNow(rightIds))
        return true;
    // On refusal the warning is shown over `parent`, and `false` is returned once `messageDlg`
    // returns.
    m_services.messageDlg(noRightText(), ui::Icon::Warning, ui::Ok, parent);
    return false;
}

bool RightsGate::requireRightsAdmin(QWidget* parent) const
{
    // The same check as `requireAny` with only `returnManage`; only the refusal text differs.
    if (m_database.CheckOperateRightsNow({rights::returnManage}))
        return true;
    m_services.messageDlg(noRightsAdminText(), ui::Icon::Warning, ui::Ok, parent);
    return false;
}
