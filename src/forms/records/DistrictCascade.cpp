/*
 * Drives three combo boxes, province, city and district, from a DistrictSource and keeps them in
 * step. A user's choice at one level refills the levels below it, while FillDistrict2 and restore
 * fill the lists from code. Code-driven fills raise m_filling and block the list's signals, so
 * only the user's selections reach userChose. ServerDistrictSource supplies the rows: provinces
 * come from the application database's session table, and cities and districts come from a
 * GetDistrict call whose first dataset is copied into a MemTable.
 */
#include "forms/records/DistrictCascade.h"

#include "platform/core/MemTable.h"
#include "platform/core/ParamText.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/uApplicationDatabase.h"
#include "remote/uTools.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace records {

namespace {

const QString kDistrictBusiness = QStringLiteral("GetDistrict");

QList<District> districtsOf(MemTable& table)
{
    // Rows keep the table's order; an empty table gives an empty list, which fill shows as a
    // disabled list.
    QList<District> rows;
    for (int row = 0; row < table.recordCount(); ++row)
        rows.append({table.value(row, u"DocEntry").toString(), table.value(row, u"name").toString()});
    return rows;
}

}  // namespace

// ---- the server's regions ----------------------------------------------------------------------------------------

std::optional<QList<District>> ServerDistrictSource::provinces()
{
    TdmApplicationDatabase* database = &m_context.database();
    // Loaded once a session; a failed load was shown by the database module and is tried again next time.
    if (!database->kbmtblDistrict2->active() || database->kbmtblDistrict2->isEmpty()) {
        // A failed load returns nullopt, so fill leaves the province list cleared and disabled.
        if (!database->GetDistrict2())
            return std::nullopt;
    }
    return districtsOf(*database->kbmtblDistrict2);
}

std::optional<QList<District>> ServerDistrictSource::children(int level, const QString& parentId)
{
    // The level here is 2 or 3, because loadBelow passes the list index plus one.
    const ParamText params = ParamText::query(level, QStringLiteral("parentid"), parentId);
    // When the owning widget was not given or has been destroyed, the database object serves as
    // the call's owner.
    QObject* owner = m_owner ? static_cast<QObject*>(m_owner.data()) : &m_context.database();
    const auto reply = remote::callForForm(owner, m_context, kDistrictBusiness, params);
    if (!reply)
        return std::nullopt;
    MemTable table;
    RtcDataSetToMemTable(reply->dataset(0), table);
    return districtsOf(table);
}

// ---- the cascade ---------------------------------------------------------------------------------------------------

DistrictCascade::DistrictCascade(DistrictSource& source, QComboBox* province, QComboBox* city, QComboBox* district,
                                 QObject* parent)
    : QObject(parent), m_source(source), m_lists{province, city, district}
{
    for (int level = 0; level < 3; ++level) {
        m_lists[level]->setEditable(false);
        // Each list stays disabled until a fill gives it entries.
        m_lists[level]->setEnabled(false);
        connect(m_lists[level], &QComboBox::currentIndexChanged, this, [this, level] {
            if (m_filling == 0)
                userChose(level);
        });
    }
}

void DistrictCascade::fill(int level, const std::optional<QList<District>>& rows, const QString& selectId)
{
    ++m_filling;
    // The guard also lowers m_filling on the early return for nullopt rows.
    const auto done = qScopeGuard([this] { --m_filling; });
    QComboBox* list = m_lists[level];
    const QSignalBlocker block(list);
    list->clear();
    list->setEnabled(false);
    if (!rows)
        return;
    // The index stays -1 when selectId is empty or not among the rows, so the list keeps no
    // selection; a match on the third row gives 2.
    int selected = -1;
    for (const District& d : *rows) {
        if (!selectId.isEmpty() && d.id == selectId)
            selected = list->count();
        list->addItem(d.name, d.id);
    }
    list->setEnabled(list->count() > 0);
    list->setCurrentIndex(selected);
}

void DistrictCascade::clearFrom(int level)
{
    for (int l = level; l < 3; ++l) {
        const QSignalBlocker block(m_lists[l]);
        m_lists[l]->clear();
        m_lists[l]->setEnabled(false);
    }
}

QString DistrictCascade::idAt(int level) const
{
    const QComboBox* list = m_lists[level];
    // A destroyed list or a list without a selection both give an empty id.
    return list && list->currentIndex() >= 0 ? list->currentData().toString() : QString();
}

void DistrictCascade::loadBelow(int level, const QString& selectId, const QString& lowerSelectId)
{
    // level: the list to fill (1 cities, 2 districts) under the selection of the list above it.
    clearFrom(level);
    const QString parentId = idAt(level - 1);
    // Without a parent selection the level and those below stay cleared and disabled.
    if (parentId.isEmpty() || level > 2)
        return;
    fill(level, m_source.children(level + 1, parentId), selectId);
    // Only the city level goes on to the districts; if the stored city was not found, the
    // districts stay cleared.
    if (level == 1 && !idAt(1).isEmpty())
        loadBelow(2, lowerSelectId, {});
}

void DistrictCascade::userChose(int level)
{
    // The ids below a changed level no longer belong to it: the lower lists reload without a selection.
    if (level < 2)
        loadBelow(level + 1, {}, {});
    emit changed();
}

void DistrictCascade::FillDistrict2()
{
    const QString keep = idAt(0);
    fill(0, m_source.provinces(), keep);
    // If the remembered province is gone after the refill, the cities and districts no longer
    // belong to it and are cleared; otherwise they are left as they were.
    if (idAt(0) != keep)
        clearFrom(1);
    emit changed();
}

void DistrictCascade::restore(const QString& d2, const QString& d3, const QString& d4)
{
    // With an empty or unknown d2 the province list keeps no selection, and loadBelow only clears
    // the lower lists.
    fill(0, m_source.provinces(), d2);
    loadBelow(1, d3, d4);
    emit changed();
}

QString DistrictCascade::district2() const
{
    return idAt(0);
}

QString DistrictCascade::district3() const
{
    return idAt(1);
}

QString DistrictCascade::district4() const
{
    return idAt(2);
}

QComboBox* DistrictCascade::unselectedLevel() const
{
    // The lists are in province, city, district order, so the highest unselected level is answered
    // first; disabled or empty lists are skipped.
    for (const auto& list : m_lists)
        if (list && list->isEnabled() && list->count() > 0 && list->currentIndex() < 0)
            return list;
    return nullptr;
}

}  // namespace records
