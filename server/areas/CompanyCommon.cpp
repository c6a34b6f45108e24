/*
 * Shared row checks for the company areas: cell reads a column as trimmed text, and each check
 * returns a refusal text, or an empty string when the row passes.
 */
#include "server/areas/CompanyCommon.h"

namespace server::company {

QString cell(const QHash<QString, rpc::Value>& row, const QString& column)
{
    const auto it = row.constFind(column);
    if (it == row.constEnd() || it->isNull())
        return {};
    return it->toText().trimmed();
}

QString creatorProblem(const RowCheckContext& r, const QString& column)
{
    if (r.action == rpc::Delta::Insert) {
        const QString creator = cell(r.row, column);
        return !creator.isEmpty() && creator != r.session.userGuid ? text::creatorForged : QString();
    }
    // An edit is refused only when it carries the column with a value that differs from the saved
    // row's; without an old row it passes.
    if (r.oldRow && r.row.contains(column) && cell(r.row, column) != cell(*r.oldRow, column))
        return text::creatorForged;
    return {};
}

QString ownCompanyProblem(const RowCheckContext& r, const QString& column)
{
    if (r.action == rpc::Delta::Insert || r.row.contains(column)) {
        const QString corp = cell(r.row, column);
        // The company id is compared ignoring case.
        if (corp.compare(r.session.corpGuid, Qt::CaseInsensitive) != 0)
            return text::otherCompany;
    }
    return {};
}

}  // namespace server::company
