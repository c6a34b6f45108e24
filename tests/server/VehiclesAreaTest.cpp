// The car-model library and the vehicle lookup on the server, against the demo data: decoded ids to models, the
// vehicle-type dialog's model, custom models, the cascade, the library browser's pages, the VIN log and history,
// the vehicle pages and the platform's model corrections. Every company sees its own vehicles only.

#include "tests/support/DemoAccounts.h"
#include "tests/support/ServerFixture.h"
#include "server/areas/DemoIds.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

// Runs the GetCarType, GetCarOwner and GetDataForMainUI business calls against a server started
// with demo data, once per database parameter, and checks the datasets they return. SetUp logs in
// the demo user of the workshop company as key and adds an account of another company as otherKey.
// Each test can then repeat a call as an outsider and expect none of the demo company's rows.
// getData sends the parameters as lines and returns the reply record, and column turns one field
// of a numbered dataset into text, so results compare as string lists.
const QString& kDemoCorp = server::demo::kWorkshop;
// The demo vehicle with a pending correction: its page shows HasChk 1, and the correction test
// accepts that correction.
const QString kVehicleCorrected = u"CD000000-0000-4000-8000-000000000003"_s;
const QString kModelSingle = u"CA000000-0000-4000-8000-000000000101"_s;
const QString kModelTwinA = u"CA000000-0000-4000-8000-000000000201"_s;
const QString kCustomModel = u"CB000000-0000-4000-8000-000000000001"_s;

// The parameter selects the database, so every test runs once per database instantiated at the end
// of the file.
class VehiclesAreaTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        // Both options are read by start, so they must be set before it.
        srv.options().database = GetParam();
        srv.options().demo = true;
        ASSERT_TRUE(srv.start());
        key = srv.login({kDemoCorp, testsupport::demo::kCorp, {}, testsupport::demo::kUser,
                         testsupport::demo::kUserPassword});
        ASSERT_FALSE(key.isEmpty());
        // This company gets no demo rows, so its calls are expected to answer empty or be refused.
        other = srv.addAccount(u"3100000009"_s, u"keepr"_s, u"Pw-9x"_s);
        otherKey = srv.login(other);
        ASSERT_FALSE(otherKey.isEmpty());
    }

    // Params is a block of name=value lines, each ending in CRLF, including the last. An empty
    // sessionKey falls back to the demo user's key, so otherKey must be passed explicitly.
    rpc::Record getData(const QString& business, const QStringList& lines, const QString& sessionKey = {})
    {
        const rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s,
                                      {{u"BusinessName"_s, business},
                                       {u"Params"_s, QString(lines.join(u"\r\n"_s) + u"\r\n"_s)},
                                       {u"SessionKey"_s, sessionKey.isEmpty() ? key : sessionKey}});
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }

    // Reads Dataset<n> from the record. A missing field yields "<missing>" for every row, so a
    // wrong name fails the comparison instead of silently matching.
    static QStringList column(const rpc::Record& r, int dataset, QStringView name)
    {
        const rpc::Table& t = r.value(QString(u"Dataset" + QString::number(dataset))).table();
        const qsizetype c = t.fieldIndex(name);
        QStringList out;
        for (const auto& row : t.rows)
            out << (c < 0 ? u"<missing>"_s : row[c].toText());
        return out;
    }

    ServerFixture srv;
    ServerFixture::Account other;
    QString key, otherKey;
};

}  // namespace

TEST_P(VehiclesAreaTest, DecodedIdsGiveTheirModelsAndHostileListsAreRefused)
{
    struct Case {
        const char* name;
        QString list;
        bool result;
        QStringList docEntries;
    };
    // A quoted list, a quoted pair and a bare single id are accepted, and an unknown id is
    // accepted with no rows. Anything outside that strict form is refused with Result false:
    // trailing SQL, a doubled quote, a blank after a comma, or nothing at all.
    const Case cases[] = {
        {"one_id", u"'LY0100001'"_s, true, {kModelSingle}},
        {"two_ids", u"'LY0200001','LY0200002'"_s, true, {kModelTwinA, u"CA000000-0000-4000-8000-000000000202"_s}},
        {"bare_id", u"LY0100001"_s, true, {kModelSingle}},
        {"unknown_id", u"'LY0400001'"_s, true, {}},
        {"injection", u"'LY0100001') OR ('1'='1"_s, false, {}},
        {"quote_inside_id", u"'LY01''00001'"_s, false, {}},
        {"blank_after_comma", u"'LY0100001', 'LY0200001'"_s, false, {}},
        {"empty", QString(), false, {}},
    };
    for (const Case& c : cases) {
        const rpc::Record r =
            getData(u"GetCarType"_s, {u"DataAction=1"_s, u"LiYangID="_s + c.list, u"ResultDataset=1"_s});
        EXPECT_EQ(r.boolean(u"Result"), c.result) << c.name;
        if (c.result) {
            // DocEntry is compared only for accepted lists, since a refusal carries no dataset to
            // read.
            EXPECT_EQ(column(r, 0, u"DocEntry"), c.docEntries) << c.name;
        }
    }
    // Three ids answer three rows that share one Name.
    const rpc::Record r = getData(u"GetCarType"_s, {u"DataAction=1"_s, u"LiYangID='LY0300001','LY0300002','LY0300003'"_s});
    // One external id may stand for several sales versions.
    EXPECT_EQ(column(r, 0, u"Name"), QStringList(3, u"星途 T3 2013款 2.0L 自动"_s));
    // Every one of these columns must be present in Dataset0.
    for (const char* col : {"KQSelNam", "CarType", "ModlYear", "EnginTyp", "OutpVolu", "GboxTyp", "ProdYear",
                            "BrandVed", "Brand", "CarColor", "Remark"})
        EXPECT_GE(r.value(u"Dataset0").table().fieldIndex(QString::fromLatin1(col)), 0) << col;
}

TEST_P(VehiclesAreaTest, ShownModelComesFirstWithItsSiblingsParametersAndCaptions)
{
    const rpc::Record r = getData(u"GetCarType"_s, {u"DataAction=6"_s, u"CarTypeID="_s + kModelTwinA,
                                                    u"LiYangID=LY0200002"_s, u"CarTpOrg=0"_s, u"ResultDataset=1"_s});
    ASSERT_TRUE(r.boolean(u"Result"));
    // ResultCount is 3 here and 2 for a page with two datasets, so it counts the datasets
    // answered.
    EXPECT_EQ(r.integer(u"ResultCount"), 3);
    // The shown model comes first, then the other model of the LiYangID.
    EXPECT_EQ(column(r, 0, u"DocEntry"), (QStringList{kModelTwinA, u"CA000000-0000-4000-8000-000000000202"_s}));
    // Dataset1 carries the parameters in the same row order as Dataset0.
    EXPECT_EQ(column(r, 1, u"DocEntry"), column(r, 0, u"DocEntry"));
    EXPECT_EQ(column(r, 1, u"Turbo"), (QStringList{u"1"_s, u"1"_s}));
    EXPECT_GE(r.value(u"Dataset1").table().fieldIndex(u"CreDate"), 0);
    // Dataset2 pairs each parameter name with its caption.
    const QStringList names = column(r, 2, u"name");
    const QStringList captions = column(r, 2, u"cndesc");
    ASSERT_TRUE(names.contains(u"Turbo"_s));
    EXPECT_EQ(captions[names.indexOf(u"Turbo"_s)], u"涡轮增压"_s);

    // Without a VIN history the model stands alone.
    const rpc::Record alone = getData(u"GetCarType"_s, {u"DataAction=6"_s, u"CarTypeID="_s + kModelTwinA, u"LiYangID="_s,
                                                        u"CarTpOrg=0"_s, u"ResultDataset=1"_s});
    EXPECT_EQ(column(alone, 0, u"DocEntry"), QStringList{kModelTwinA});
    // A LiYangID that is not a plain id is refused outright, not matched.
    const rpc::Record hostile = getData(u"GetCarType"_s, {u"DataAction=6"_s, u"CarTypeID="_s + kModelTwinA,
                                                          u"LiYangID=x' OR '1'='1"_s, u"CarTpOrg=0"_s});
    EXPECT_FALSE(hostile.boolean(u"Result"));
}

TEST_P(VehiclesAreaTest, CustomModelIsSavedForTheCallersCompanyAndReadBack)
{
    const QString id = u"0A1B2C3D-0000-4000-8000-00000000C0DE"_s;
    const QStringList save{u"DataAction=4"_s, u"DocEntry="_s + id,  u"CarType= 远程 V6 "_s,
                           u"ProdYear=2024"_s, u"OutpVolu= 1.5T"_s,   u"GboxTyp=自动档"_s,
                           u"EnginTyp=YC15T"_s, u"ModlYear=2024"_s,  u"Origin=中国"_s,
                           u"Brand=  远程 "_s,  u"VIN=LABCD123456789012"_s, u"Name=远程 远程 V6 2024 1.5T 自动档"_s,
                           u"ResultDataset=0"_s};
    ASSERT_TRUE(getData(u"GetCarType"_s, save).boolean(u"Result"));
    // The stored Brand and OutpVolu keep their leading and trailing spaces, and CreMan is the demo
    // user, so the fields are stored as sent with the caller recorded.
    EXPECT_EQ(srv.scalar(u"SELECT Brand || '|' || OutpVolu || '|' || CreMan FROM CarModelCustom WHERE DocEntry = ? "
                         u"AND CorpID = ?"_s,
                         {id, kDemoCorp})
                  .toString(),
              u"  远程 | 1.5T|"_s + server::demo::kLihua);
    // A retried save stores the same single row.
    ASSERT_TRUE(getData(u"GetCarType"_s, save).boolean(u"Result"));
    // The count is per id, so a second save with the same DocEntry replaces the row rather than
    // adding one.
    EXPECT_EQ(srv.count(u"CarModelCustom"_s, u"DocEntry = ?"_s, {id}), 1);

    // CarTpOrg=1 makes DataAction 6 read the custom table instead of the library.
    const QStringList show{u"DataAction=6"_s, u"CarTypeID="_s + id, u"LiYangID="_s, u"CarTpOrg=1"_s,
                           u"ResultDataset=1"_s};
    const rpc::Record mine = getData(u"GetCarType"_s, show);
    EXPECT_EQ(mine.integer(u"ResultCount"), 1);
    EXPECT_EQ(column(mine, 0, u"ProdYear"), QStringList{u"2024"_s});
    EXPECT_EQ(column(mine, 0, u"CarType"), QStringList{u" 远程 V6 "_s});
    // Another company neither reads nor overwrites it.
    EXPECT_TRUE(column(getData(u"GetCarType"_s, show, otherKey), 0, u"DocEntry").isEmpty());
    // The outsider cannot save over this id either.
    EXPECT_FALSE(getData(u"GetCarType"_s, save, otherKey).boolean(u"Result"));

    // A required field left blank, or an id that is no GUID, stores nothing.
    QStringList blank = save;
    // A fresh id ensures the refusal below comes from the blank Brand and not from the id already
    // saved.
    blank[1] = u"DocEntry=0A1B2C3D-0000-4000-8000-00000000C0DF"_s;
    // Index 9 is the Brand line, and a value of spaces only counts as blank.
    blank[9] = u"Brand=  "_s;
    EXPECT_FALSE(getData(u"GetCarType"_s, blank).boolean(u"Result"));
    QStringList badId = save;
    badId[1] = u"DocEntry=x"_s;
    EXPECT_FALSE(getData(u"GetCarType"_s, badId).boolean(u"Result"));
    // The two rows are the one saved here and one the demo data already holds for the company.
    // None of the refused saves added a row.
    EXPECT_EQ(srv.count(u"CarModelCustom"_s, u"CorpID = ?"_s, {kDemoCorp}), 2);
}

TEST_P(VehiclesAreaTest, CascadeAnswersDistinctValuesLevelByLevel)
{
    // FieldSign picks the cascade level, and each level is filtered by the answers chosen above
    // it. GboxTyp stays fixed throughout.
    auto level = [&](int n, const QStringList& more) {
        QStringList lines{u"DataAction=31"_s, u"FieldSign="_s + QString::number(n), u"GboxTyp=自动档"_s};
        lines << more << u"ResultDataset=1"_s;
        return getData(u"GetCarType"_s, lines);
    };
    // The exact name first, then the others that contain the text.
    const QStringList types = column(level(1, {u"CarType=星途 T3"_s}), 0, u"CarType");
    ASSERT_FALSE(types.isEmpty());
    EXPECT_EQ(types.first(), u"星途 T3"_s);
    // "%" answers nothing, so the text is not treated as a pattern wildcard.
    EXPECT_TRUE(column(level(1, {u"CarType=%"_s}), 0, u"CarType").isEmpty());
    EXPECT_TRUE(column(level(1, {u"CarType=不存在的车型"_s}), 0, u"CarType").isEmpty());
    // The apostrophe is matched as plain text.
    EXPECT_EQ(column(level(1, {u"CarType=R'S"_s}), 0, u"CarType"), QStringList{u"青驰 R'S"_s});

    const QString t = u"CarType=星途 T3"_s;
    EXPECT_EQ(column(level(2, {t}), 0, u"ProdYear"), QStringList{u"2013"_s});
    EXPECT_EQ(column(level(3, {t, u"ProdYear=2013"_s}), 0, u"OutpVolu"), QStringList{u"2.0L"_s});
    EXPECT_EQ(column(level(4, {t, u"ProdYear=2013"_s, u"OutpVolu=2.0L"_s}), 0, u"EnginTyp"), QStringList{u"CL20"_s});
    EXPECT_EQ(column(level(5, {t, u"ProdYear=2013"_s, u"OutpVolu=2.0L"_s, u"EnginTyp=CL20"_s}), 0, u"ModlYear"),
              QStringList{u"2013款"_s});
    const rpc::Record six =
        level(6, {t, u"ProdYear=2013"_s, u"OutpVolu=2.0L"_s, u"EnginTyp=CL20"_s, u"ModlYear=2013款"_s});
    // Level 6 answers the versions themselves, three with the same BrandVed.
    EXPECT_EQ(column(six, 0, u"BrandVed"), QStringList(3, u"星途（星途汽车）"_s));
    EXPECT_EQ(column(six, 0, u"DocEntry").first(), u"CA000000-0000-4000-8000-000000000301"_s);
    // There is no seventh level, so FieldSign 7 is refused.
    EXPECT_FALSE(level(7, {t}).boolean(u"Result"));
}

TEST_P(VehiclesAreaTest, LibraryPagesNumberTheirRowsAcrossPages)
{
    const rpc::Record overview = getData(u"GetDataForMainUI"_s, {u"DataAction=3"_s, u"ResultDataset=1"_s});
    const QStringList origins = column(overview, 0, u"Origin");
    // Dataset0 of the overview has one row per origin, 14 in all, with the brand count in its
    // Brand column.
    ASSERT_EQ(origins.size(), 14);
    EXPECT_EQ(origins.first(), u"中国"_s);
    EXPECT_EQ(column(overview, 0, u"Brand")[0], u"120"_s);
    // Every origin the library shows has brands (the dashboard counts the countries that have models).
    for (qsizetype i = 0; i < origins.size(); ++i)
        EXPECT_NE(column(overview, 0, u"Brand")[i], u"0"_s) << origins[i].toStdString();
    EXPECT_EQ(column(overview, 0, u"Brand")[origins.indexOf(u"荷兰"_s)], u"1"_s);

    // PageNum is the page size and PageNo counts from 0.
    auto brands = [&](int page) {
        return getData(u"GetDataForMainUI"_s, {u"DataAction=6"_s, u"ResultDataset=1"_s, u"Origin=中国"_s,
                                               u"PageNum=100"_s, u"PageNo="_s + QString::number(page)});
    };
    const rpc::Record first = brands(0), second = brands(1);
    // Dataset1's cut holds the total of 120 brands, whichever page is asked.
    EXPECT_EQ(column(first, 1, u"cut"), QStringList{u"120"_s});
    ASSERT_EQ(column(first, 0, u"rowid").size(), 100);
    EXPECT_EQ(column(first, 0, u"rowid").first(), u"1"_s);
    // rowid continues across pages: page 1 of size 100 starts at 101 and ends at the 120th brand.
    EXPECT_EQ(column(second, 0, u"rowid").first(), u"101"_s);
    EXPECT_EQ(column(second, 0, u"rowid").last(), u"120"_s);
    QStringList all = column(first, 0, u"Brand") + column(second, 0, u"Brand");
    all.removeDuplicates();
    // The two pages together list every brand once.
    EXPECT_EQ(all.size(), 120);

    auto types = [&](int page) {
        return getData(u"GetDataForMainUI"_s, {u"DataAction=7"_s, u"ResultDataset=1"_s, u"Origin=中国"_s,
                                               u"Brand=青驰"_s, u"PageNum=30"_s, u"PageNo="_s + QString::number(page)});
    };
    const rpc::Record t0 = types(0), t1 = types(1);
    // For car types, the total is in Dataset2 rather than Dataset1.
    EXPECT_EQ(column(t0, 2, u"cut"), QStringList{u"36"_s});
    EXPECT_EQ(column(t0, 0, u"rowid").size(), 30);
    // Thirty of the 36 types fill page 0, which leaves rows 31 to 36 for page 1.
    EXPECT_EQ(column(t1, 0, u"rowid"), (QStringList{u"31"_s, u"32"_s, u"33"_s, u"34"_s, u"35"_s, u"36"_s}));
    // The versions answered are those of the page's car types, with their parameters.
    const QStringList pageTypes = column(t1, 0, u"CarType");
    for (const QString& owner : column(t1, 1, u"CarTypeName"))
        EXPECT_TRUE(pageTypes.contains(owner)) << owner.toStdString();
    EXPECT_GE(t1.value(u"Dataset1").table().fieldIndex(u"BodyType"), 0);
    // Page 0 carries six versions of this one car type.
    EXPECT_EQ(column(t0, 1, u"CarTypeName").count(u"青驰 A1"_s), 6);
    // A page size of 0 is refused.
    EXPECT_FALSE(getData(u"GetDataForMainUI"_s, {u"DataAction=6"_s, u"Origin=中国"_s, u"PageNum=0"_s, u"PageNo=0"_s})
                     .boolean(u"Result"));
}

TEST_P(VehiclesAreaTest, DecodingsAreLoggedAndGiveTheVinHistory)
{
    const QString vin = u"LFV2A21K8E3052817"_s;
    // DataAction 6 of GetCarOwner writes a VINSearchLog row for the company, keeping both the VIN
    // as typed and the VIN as saved.
    ASSERT_TRUE(getData(u"GetCarOwner"_s, {u"DataAction=6"_s, u"VINOld=LFV2A21K8E3O52817"_s, u"VINNew="_s + vin,
                                           u"liyangResult=LY0200001,LY0200002,LFV,E"_s, u"SResult="_s,
                                           u"CarTypeID='LY0200001','LY0200002'"_s, u"ResultDataset=0"_s})
                    .boolean(u"Result"));
    EXPECT_EQ(srv.scalar(u"SELECT VINOld FROM VINSearchLog WHERE VINNew = ? AND CorpID = ?"_s, {vin, kDemoCorp})
                  .toString(),
              u"LFV2A21K8E3O52817"_s);
    // The logged decoding answers a single CarTypeID, LY0200001, for this VIN.
    EXPECT_EQ(column(getData(u"GetCarType"_s, {u"DataAction=8"_s, u"VIN="_s + vin, u"ResultDataset=1"_s}), 0,
                     u"CarTypeID"),
              QStringList{u"LY0200001"_s});
    // Another company has no history of it; a log line with an id list that is not one is refused.
    EXPECT_TRUE(column(getData(u"GetCarType"_s, {u"DataAction=8"_s, u"VIN="_s + vin}, otherKey), 0, u"CarTypeID")
                    .isEmpty());
    // A CarTypeID that is not a quoted id list is refused, so nothing is logged for it.
    EXPECT_FALSE(getData(u"GetCarOwner"_s, {u"DataAction=6"_s, u"VINNew="_s + vin, u"CarTypeID=1 OR 1=1"_s})
                     .boolean(u"Result"));

    // DataAction 9: the company's vehicle with that VIN.
    const rpc::Record owned = getData(u"GetCarType"_s, {u"DataAction=9"_s, u"VIN="_s + vin, u"ResultDataset=1"_s});
    EXPECT_EQ(column(owned, 0, u"Name"), QStringList{u"王先生的车"_s});
    EXPECT_EQ(column(owned, 0, u"CarTypeID"), QStringList{kModelTwinA});
    // CarTpOrg 0 marks a library model, as kModelTwinA is, and the next VIN's vehicle answers 1.
    EXPECT_EQ(column(owned, 0, u"CarTpOrg"), QStringList{u"0"_s});
    EXPECT_EQ(column(getData(u"GetCarType"_s, {u"DataAction=9"_s, u"VIN=LGBH52E05DY123456"_s}), 0, u"CarTpOrg"),
              QStringList{u"1"_s});
    EXPECT_TRUE(column(getData(u"GetCarType"_s, {u"DataAction=9"_s, u"VIN="_s + vin}, otherKey), 0, u"Name").isEmpty());
}

TEST_P(VehiclesAreaTest, VehiclePagesAndCountKeepToTheCallersCompany)
{
    // DataAction 7 answers one CountNum row, filtered by the Name text.
    auto count = [&](const QString& name, const QString& k = {}) {
        return column(getData(u"GetCarOwner"_s, {u"DataAction=7"_s, u"DocEntry="_s, u"Name="_s + name}, k), 0,
                      u"CountNum");
    };
    // The register's eleven demo vehicles and the five of the demo enquiries.
    EXPECT_EQ(count({}), QStringList{u"16"_s});
    EXPECT_EQ(count(u"粤A"_s), QStringList{u"6"_s});
    EXPECT_EQ(count(u"LSVAM"_s), QStringList{u"2"_s});
    // The outsider's count is 0, not a refusal.
    EXPECT_EQ(count({}, otherKey), QStringList{u"0"_s});

    // TopNum 2 with MaxNum 11 answers exactly the two rows named below.
    const rpc::Record last = getData(u"GetCarOwner"_s, {u"DataAction=4"_s, u"DocEntry="_s, u"Name="_s, u"TopNum=2"_s,
                                                        u"MaxNum=11"_s, u"ResultDataset=1"_s});
    EXPECT_EQ(column(last, 0, u"Name"), (QStringList{u"孙先生的车"_s, u"黄师傅的车"_s}));
    EXPECT_EQ(last.integer(u"ResultCount"), 2);
    // Beside a page come the owner companies of its own vehicles: none here, the fleet of vehicles 1 and 4 once on
    // the page of all of them.
    EXPECT_TRUE(column(last, 1, u"ShortNam").isEmpty());
    const rpc::Record all = getData(u"GetCarOwner"_s, {u"DataAction=4"_s, u"DocEntry="_s, u"Name="_s, u"TopNum=16"_s,
                                                       u"MaxNum=16"_s, u"ResultDataset=1"_s});
    EXPECT_EQ(column(all, 1, u"ShortNam"), QStringList{u"运通物流"_s});
    // The distinct non-empty CompnyID values of the page must equal Dataset1's DocEntry list, so
    // each owner company appears once.
    QStringList owners = column(all, 0, u"CompnyID");
    owners.removeAll(QString());
    owners.removeDuplicates();
    EXPECT_EQ(column(all, 1, u"DocEntry"), owners); // the fleet once, though two of the vehicles are its
    // The owner companies' names come in their own table only: the vehicles' columns are the page's.
    QStringList fields;
    for (const rpc::Field& f : all.value(u"Dataset0"_s).table().fields)
        fields << f.name;
    // The exact field list checks that no owner company columns were joined into the vehicle rows.
    EXPECT_EQ(fields, (QStringList{u"DocEntry"_s, u"DocNum"_s, u"CDocNum"_s, u"Name"_s, u"PlateNum"_s,
                                   u"CarTypeName"_s, u"CarTypeID"_s, u"CarTpOrg"_s, u"VIN"_s, u"VINOrg"_s, u"Sex"_s,
                                   u"phone"_s, u"Mobile1"_s, u"CompnyID"_s, u"Address"_s, u"HasChk"_s, u"Credate"_s}));
    const rpc::Record one = getData(u"GetCarOwner"_s, {u"DataAction=4"_s, u"DocEntry="_s + kVehicleCorrected,
                                                       u"ResultDataset=1"_s});
    EXPECT_EQ(column(one, 0, u"HasChk"), QStringList{u"1"_s});
    EXPECT_EQ(column(one, 0, u"phone").first().left(4), u"020-"_s);
    // The name is assembled from the model's fields and differs from the library's Name form.
    EXPECT_EQ(column(getData(u"GetCarOwner"_s, {u"DataAction=4"_s, u"DocEntry=CD000000-0000-4000-8000-000000000002"_s}),
                     0, u"CarTypeName"),
              QStringList{u"星途 T3 2013 2.0L 自动档"_s});
    EXPECT_TRUE(column(getData(u"GetCarOwner"_s, {u"DataAction=4"_s, u"DocEntry="_s + kVehicleCorrected}, otherKey), 0,
                       u"Name")
                    .isEmpty());
    // TopNum 0 is refused rather than answering an empty page.
    EXPECT_FALSE(getData(u"GetCarOwner"_s, {u"DataAction=4"_s, u"DocEntry="_s, u"Name="_s, u"TopNum=0"_s,
                                            u"MaxNum=9"_s})
                     .boolean(u"Result"));
}

TEST_P(VehiclesAreaTest, AcceptedCorrectionReplacesTheModelOnce)
{
    // Kind=1 with KQOwnID asks for the vehicle's pending correction.
    const QStringList ask{u"DataAction=13"_s, u"Kind=1"_s, u"KQOwnID="_s + kVehicleCorrected, u"ResultDataset=1"_s};
    const rpc::Record corrected = getData(u"GetCarOwner"_s, ask);
    EXPECT_EQ(column(corrected, 0, u"CarTypeID"), QStringList{kModelSingle});
    EXPECT_EQ(column(corrected, 0, u"CarTpOrg"), QStringList{u"0"_s});
    EXPECT_EQ(column(corrected, 0, u"CarTypeName"), QStringList{u"澄驰 L7 2012款 1.6L 手动"_s});
    EXPECT_TRUE(column(getData(u"GetCarOwner"_s, ask, otherKey), 0, u"CarTypeID").isEmpty());

    const QStringList accept{u"DataAction=14"_s, u"ResultDataset=0"_s, u"KQOwnID="_s + kVehicleCorrected};
    // The outsider's accept is refused and changes nothing, so the owner's accept below still
    // finds the correction.
    EXPECT_FALSE(getData(u"GetCarOwner"_s, accept, otherKey).boolean(u"Result"));
    ASSERT_TRUE(getData(u"GetCarOwner"_s, accept).boolean(u"Result"));
    // After the accept, MCOI holds the corrected model with CarTpOrg 0, and HasChk is cleared.
    EXPECT_EQ(srv.scalar(u"SELECT CarTypeID || '|' || CarTpOrg || '|' || HasChk FROM MCOI WHERE DocEntry = ?"_s,
                         {kVehicleCorrected})
                  .toString(),
              kModelSingle + u"|0|0"_s);
    // MCOI1 of the vehicle holds this CarTypeID after the accept.
    EXPECT_EQ(srv.scalar(u"SELECT CarTypeID FROM MCOI1 WHERE DocEntry = ?"_s, {kVehicleCorrected}).toString(),
              u"CA000000-0000-4000-8000-000001000040"_s);
    // The correction is used up, so a second accept answers the no-correction message and the ask
    // answers no rows.
    const rpc::Record again = getData(u"GetCarOwner"_s, accept);
    EXPECT_FALSE(again.boolean(u"Result"));
    EXPECT_EQ(again.text(u"Message"), u"该车辆没有校正信息。"_s);
    EXPECT_TRUE(column(getData(u"GetCarOwner"_s, ask), 0, u"CarTypeID").isEmpty());
    // Kind 2 is refused for this vehicle.
    EXPECT_FALSE(getData(u"GetCarOwner"_s, {u"DataAction=13"_s, u"Kind=2"_s, u"KQOwnID="_s + kVehicleCorrected})
                     .boolean(u"Result"));
}

ORVANE_ON_BOTH_DATABASES(VehiclesAreaTest);
