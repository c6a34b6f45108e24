#pragma once
// The region choice of the record dialogs (vehicles, owner companies, delivery addresses, staff): three lists,
// province, city and district, each filled from the level above. The lists carry the region ids in their item
// data, so what is saved is always what is shown.
//
// Rules the cascade keeps:
// - Choosing a province or a city clears the ids below it and reloads the lower lists without a selection, so
//   a city or district id is never saved with a province or city it does not belong to; a level left without a
//   selection saves an empty id.
// - A record's stored ids are restored in one step (restore): the provinces are filled with the stored province
//   selected, then its cities with the stored city selected, then its districts.
// - Where the regions come from is the source's business: the server's GetDistrict for the dialogs, the
//   program's own region files for the registration before login.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

#include <QComboBox>
class QWidget;
struct AppContext;

namespace records {

struct District {
    QString id;    // DocEntry
    QString name;
    bool operator==(const District&) const = default;
};

class DistrictSource {
public:
    virtual ~DistrictSource() = default;
    // The provinces in their order; nullopt when they could not be had (the source has told the user).
    virtual std::optional<QList<District>> provinces() = 0;
    // The cities (level 2) of a province or the districts (level 3) of a city.
    virtual std::optional<QList<District>> children(int level, const QString& parentId) = 0;
};

// The session's regions: provinces from the session-wide table of the application database (loaded once per
// session, "GetDistrict" DataAction 1), cities and districts by "GetDistrict" DataAction 2 and 3 with
// "parentid". A failed call shows the query-error text over `owner`.
class ServerDistrictSource : public DistrictSource {
public:
    ServerDistrictSource(AppContext& context, QWidget* owner) : m_context(context), m_owner(owner) {}
    std::optional<QList<District>> provinces() override;
    std::optional<QList<District>> children(int level, const QString& parentId) override;

private:
    AppContext& m_context;
    QPointer<QWidget> m_owner;
};

class DistrictCascade : public QObject {
    Q_OBJECT
public:
    // The cascade drives the three lists; `source` must outlive it.
    DistrictCascade(DistrictSource& source, QComboBox* province, QComboBox* city, QComboBox* district,
                    QObject* parent = nullptr);

    // FillDistrict2: the province list filled anew (disabled while empty), the remembered province selected.
    void FillDistrict2();
    // The stored ids of a record: the province list filled with d2 selected, then the cities of d2 with d3
    // selected, then the districts of d3 with d4 selected. Empty ids leave their level without a selection.
    void restore(const QString& d2, const QString& d3, const QString& d4);

    // The ids of the current selections; empty for a level without one.
    QString district2() const;
    QString district3() const;
    QString district4() const;

    // The first list that offers entries but has none selected (the "请选择所在地！" check); null when none.
    QComboBox* unselectedLevel() const;

    QComboBox* provinceList() const { return m_lists[0]; }
    QComboBox* cityList() const { return m_lists[1]; }
    QComboBox* districtList() const { return m_lists[2]; }

signals:
    // A list was refilled or its selection changed (by the user or by a restore).
    void changed();

private:
    void fill(int level, const std::optional<QList<District>>& rows, const QString& selectId);
    void clearFrom(int level);
    void userChose(int level);
    void loadBelow(int level, const QString& selectId, const QString& lowerSelectId);
    QString idAt(int level) const;

    DistrictSource& m_source;
    QPointer<QComboBox> m_lists[3];
    int m_filling = 0;  // refills by code do not count as the user's choice
};

}  // namespace records
