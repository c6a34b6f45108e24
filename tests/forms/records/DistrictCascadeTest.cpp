// The region lists of the record dialogs: a stored record's ids restored level by level, lower ids cleared by
// every change above them, and the check for a list that offers entries but has none chosen.

#include "forms/records/DistrictCascade.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace records;

namespace {

// Two provinces: P1 has two cities and P2 one. C11 has two districts, and C21 answers with no
// districts at all. Any other parent, C12 and C99 among them, fails with nullopt. Each children
// request is recorded as level:parent.
class TreeSource : public DistrictSource {
public:
    std::optional<QList<District>> provinces() override
    {
        ++provinceLoads;
        if (failProvinces)
            return std::nullopt;
        return QList<District>{{QStringLiteral("P1"), QStringLiteral("广东省")}, {QStringLiteral("P2"), QStringLiteral("湖南省")}};
    }
    std::optional<QList<District>> children(int level, const QString& parentId) override
    {
        asked << QStringLiteral("%1:%2").arg(level).arg(parentId);
        if (parentId == u"P1")
            return QList<District>{{QStringLiteral("C11"), QStringLiteral("广州市")}, {QStringLiteral("C12"), QStringLiteral("深圳市")}};
        if (parentId == u"P2")
            return QList<District>{{QStringLiteral("C21"), QStringLiteral("长沙市")}};
        if (parentId == u"C11")
            return QList<District>{{QStringLiteral("D111"), QStringLiteral("天河区")}, {QStringLiteral("D112"), QStringLiteral("越秀区")}};
        if (parentId == u"C21")
            return QList<District>{};
        return std::nullopt;
    }
    int provinceLoads = 0;
    bool failProvinces = false;
    QStringList asked;
};

// Three lists the test owns, one per level.
struct Lists {
    QComboBox province, city, district;
};

}  // namespace

TEST(DistrictCascade, RestoresStoredIdsLevelByLevel)
{
    TreeSource source;
    Lists l;
    DistrictCascade cascade(source, &l.province, &l.city, &l.district);
    // Restoring fills the provinces, then the cities of P1 and the districts of C11, selecting
    // each stored id.
    cascade.restore(QStringLiteral("P1"), QStringLiteral("C11"), QStringLiteral("D112"));
    EXPECT_EQ(l.province.currentText(), QStringLiteral("广东省"));
    EXPECT_EQ(l.city.currentText(), QStringLiteral("广州市"));
    EXPECT_EQ(l.district.currentText(), QStringLiteral("越秀区"));
    // district2, district3 and district4 are the ids chosen at the province, city and district
    // levels.
    EXPECT_EQ(cascade.district2(), QStringLiteral("P1"));
    EXPECT_EQ(cascade.district3(), QStringLiteral("C11"));
    EXPECT_EQ(cascade.district4(), QStringLiteral("D112"));
    // One request per level below the province; selecting the restored entries triggers no extra
    // load.
    EXPECT_EQ(source.asked, (QStringList{QStringLiteral("2:P1"), QStringLiteral("3:C11")}));
    // Every list that offers entries has one chosen.
    EXPECT_EQ(cascade.unselectedLevel(), nullptr);
}

TEST(DistrictCascade, ChangingAnUpperLevelClearsTheIdsBelowIt)
{
    TreeSource source;
    Lists l;
    DistrictCascade cascade(source, &l.province, &l.city, &l.district);
    cascade.restore(QStringLiteral("P1"), QStringLiteral("C11"), QStringLiteral("D111"));

    // C12's districts fail to load, so the district list is disabled and the old district id is
    // cleared.
    l.city.setCurrentIndex(1);  // the user picks 深圳市: its districts are not known, the old one must go
    EXPECT_EQ(cascade.district3(), QStringLiteral("C12"));
    EXPECT_TRUE(cascade.district4().isEmpty());
    EXPECT_FALSE(l.district.isEnabled());

    // A new province reloads its cities with none selected and clears the city and district ids.
    // The city list now offers entries with none chosen.
    l.province.setCurrentIndex(1);  // 湖南省: its cities load without a selection
    EXPECT_EQ(cascade.district2(), QStringLiteral("P2"));
    EXPECT_TRUE(cascade.district3().isEmpty());
    EXPECT_TRUE(cascade.district4().isEmpty());
    EXPECT_EQ(l.city.count(), 1);
    EXPECT_EQ(l.city.currentIndex(), -1);
    EXPECT_EQ(cascade.unselectedLevel(), &l.city);

    // C21's district list loads empty, so no level is left unchosen.
    l.city.setCurrentIndex(0);  // 长沙市 has no districts: nothing left to choose
    EXPECT_EQ(cascade.district3(), QStringLiteral("C21"));
    EXPECT_EQ(l.district.count(), 0);
    EXPECT_EQ(cascade.unselectedLevel(), nullptr);
}

TEST(DistrictCascade, UnknownOrEmptyIdsLeaveTheirLevelUnchosenAndFailuresLeaveListsDisabled)
{
    TreeSource source;
    Lists l;
    DistrictCascade cascade(source, &l.province, &l.city, &l.district);
    // C99 is not among P1's cities. The city stays unchosen, so the stored district is dropped and
    // its list disabled.
    cascade.restore(QStringLiteral("P1"), QStringLiteral("C99"), QStringLiteral("D111"));
    EXPECT_EQ(cascade.district2(), QStringLiteral("P1"));
    EXPECT_TRUE(cascade.district3().isEmpty());
    EXPECT_TRUE(cascade.district4().isEmpty());  // never a district under a city that is not chosen
    EXPECT_FALSE(l.district.isEnabled());

    // With empty ids, the provinces are listed but none is chosen, and the city list stays
    // disabled.
    cascade.restore({}, {}, {});
    EXPECT_EQ(l.province.count(), 2);
    EXPECT_EQ(cascade.unselectedLevel(), &l.province);
    EXPECT_FALSE(l.city.isEnabled());

    TreeSource failing;
    failing.failProvinces = true;
    Lists f;
    DistrictCascade broken(failing, &f.province, &f.city, &f.district);
    // A failed province load leaves the list empty and disabled, and an empty list counts as
    // nothing to choose.
    broken.FillDistrict2();
    EXPECT_FALSE(f.province.isEnabled());
    EXPECT_EQ(f.province.count(), 0);
    EXPECT_EQ(broken.unselectedLevel(), nullptr);
}
