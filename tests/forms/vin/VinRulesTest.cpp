// The widget-free VIN rules every VIN form shares: the normaliser and length label, the reading of the decoder's
// reply, the request texts and the choice among decoded models.

#include "forms/vin/VinRules.h"
#include "platform/core/MemTable.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Declares the two string fields DocEntry and Name, opens the table and appends one row per name
// with the ids ID1, ID2 and so on in list order. With no names the table is open and empty, which
// is the "none" case below.
void fillModels(MemTable& t, const QStringList& names)
{
    t.addField(u"DocEntry"_s, FieldType::String, 36);
    t.addField(u"Name"_s, FieldType::String, 100);
    t.open();
    int n = 0;
    for (const QString& name : names)
        t.appendRecord({u"ID%1"_s.arg(++n), name});
}

}  // namespace

TEST(VinRulesTest, NormaliserAndLengthLabel)
{
    struct Case {
        const char* name;
        QString typed, normalized, length;
        bool searchable;
    };
    // Each typed I, O or Q becomes 1, 0 or 9 whatever its case, and blanks are kept. The length
    // label and the searchable flag count no blanks: " LSVAM4187C218475 " is 18 characters yet
    // reads as 16 and is not searchable, while one leading blank before 17 letters is still
    // searchable.
    const Case cases[] = {
        {"clean_17", u"LSVAM4187C2184750"_s, u"LSVAM4187C2184750"_s, u"【号码长度：17位】"_s, true},
        {"i_o_q_upper", u"LSVAM418IC2184O5Q"_s, u"LSVAM4181C2184059"_s, u"【号码长度：17位】"_s, true},
        {"i_o_q_lower", u"lsvam418ic2184o5q"_s, u"lsvam4181c2184059"_s, u"【号码长度：17位】"_s, true},
        {"length_16", u"LSVAM4187C218475"_s, u"LSVAM4187C218475"_s, u"【号码长度：16位】"_s, false},
        {"length_18", u"LSVAM4187C21847501"_s, u"LSVAM4187C21847501"_s, u"【号码长度：18位】"_s, false},
        {"blanks_round_16", u" LSVAM4187C218475 "_s, u" LSVAM4187C218475 "_s, u"【号码长度：16位】"_s, false},
        {"blanks_round_17", u" LSVAM4187C2184750"_s, u" LSVAM4187C2184750"_s, u"【号码长度：17位】"_s, true},
        {"empty", QString(), QString(), u"【号码长度：0位】"_s, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vin::NormalizeVIN(c.typed), c.normalized) << c.name;
        // normalizerChanges must agree with NormalizeVIN, so only the three I/O/Q cases expect
        // true.
        EXPECT_EQ(vin::normalizerChanges(c.typed), c.typed != c.normalized) << c.name;
        EXPECT_EQ(vin::lengthText(c.typed), c.length) << c.name;
        EXPECT_EQ(vin::searchable(c.typed), c.searchable) << c.name;
    }
    // The two notices differ only in their outer brackets, ASCII in the first and full-width in
    // the second.
    EXPECT_EQ(vin::noticeText(), u"(您录入的车架号码含有字母'I','O'或者'Q',系统已经自动为您修正为对应的数字'1','0'或者'9')"_s);
    EXPECT_EQ(vin::noticeTextFullWidth(),
              u"（您录入的车架号码含有字母'I','O'或者'Q',系统已经自动为您修正为对应的数字'1','0'或者'9'）"_s);
}

TEST(VinRulesTest, ReplyLinesGiveIdsOrTheNotFoundLabel)
{
    struct Case {
        const char* name;
        bool result;
        QString list;
        QStringList ids;
        QString label, liyangResult, liYangID;
    };
    // Both a false result and an empty reply give this same not-found label.
    const QString none = u"没有查询到对应的车型信息"_s;
    // A false result ignores the list, here "LY1", and gives a fixed liyangResult. A single code
    // line is kept as liyangResult, and lowercase "e1" gets the E9 label rather than E1's. Two or
    // three lines give one id, four give two, and five lines ending in a line feed give three.
    // liyangResult joins the lines CSV-style: "LS V" is quoted for its blank, and x,"y is quoted
    // with its inner quote doubled.
    const Case cases[] = {
        {"result_false", false, u"LY1"_s, {}, none, u"没有返回数据"_s, {}},
        {"no_lines", true, QString(), {}, none, QString(), {}},
        {"e1", true, u"E1"_s, {}, u"VIN码不是17位"_s, u"E1"_s, {}},
        {"e2", true, u"E2"_s, {}, u"VIN码包含了错误字符 ‘ O ’ ， ‘ I ’ ， ‘ Q ’ ！"_s, u"E2"_s, {}},
        {"e3", true, u"E3"_s, {}, u"此VIN码是奔驰的底盘号非标准VIN码"_s, u"E3"_s, {}},
        {"e4", true, u"E4"_s, {}, u"此VIN码是非国标码"_s, u"E4"_s, {}},
        {"e9", true, u"E9"_s, {}, u"此VIN码不符合校验规则或为非国标码"_s, u"E9"_s, {}},
        {"lower_e1", true, u"e1"_s, {}, u"此VIN码不符合校验规则或为非国标码"_s, u"e1"_s, {}},
        {"two_lines", true, u"X\r\nY"_s, {u"X"_s}, {}, u"X,Y"_s, u"'X'"_s},
        {"three_lines", true, u"X\r\nY\r\nZ"_s, {u"X"_s}, {}, u"X,Y,Z"_s, u"'X'"_s},
        {"four_lines", true, u"A\r\nB\r\nC\r\nD"_s, {u"A"_s, u"B"_s}, {}, u"A,B,C,D"_s, u"'A','B'"_s},
        {"five_lines_lf", true, u"A\nB\nC\nD\nE\n"_s, {u"A"_s, u"B"_s, u"C"_s}, {}, u"A,B,C,D,E"_s, u"'A','B','C'"_s},
        {"csv_quoting", true, u"A1\r\nLS V\r\nx,\"y"_s, {u"A1"_s}, {}, u"A1,\"LS V\",\"x,\"\"y\""_s, u"'A1'"_s},
    };
    for (const Case& c : cases) {
        const vin::DecodedReply r = vin::readReply(c.result, c.list);
        EXPECT_EQ(r.ids, c.ids) << c.name;
        EXPECT_EQ(r.notFoundLabel, c.label) << c.name;
        EXPECT_EQ(r.liyangResult, c.liyangResult) << c.name;
        EXPECT_EQ(r.liYangID, c.liYangID) << c.name;
    }
    // Wraps each id in single quotes, doubles any quote inside it and joins the ids with commas,
    // giving the LiYangID text.
    EXPECT_EQ(vin::quotedIdList({u"A1"_s, u"B2"_s}), u"'A1','B2'"_s);
    EXPECT_EQ(vin::quotedIdList({u"A'1"_s}), u"'A''1'"_s);
}

TEST(VinRulesTest, RequestTextsOfTheDecoding)
{
    // The id list goes in unchanged; every line ends in CRLF.
    EXPECT_EQ(vin::modelsParams(u"'A1','B2'"_s).text(), u"DataAction=1\r\nLiYangID='A1','B2'\r\nResultDataset=1\r\n"_s);
    // The empty last argument leaves CarTypeID blank, and this log request asks for no dataset.
    EXPECT_EQ(vin::logParams(u"LSVAM418IC2184750"_s, u"LSVAM4181C2184750"_s, u"E2"_s, u"VIN码不是17位"_s, {}).text(),
              u"DataAction=6\r\nVINOld=LSVAM418IC2184750\r\nVINNew=LSVAM4181C2184750\r\nliyangResult=E2\r\n"
              u"SResult=VIN码不是17位\r\nCarTypeID=\r\nResultDataset=0\r\n"_s);
    // The blanks around the VIN are trimmed before it is sent.
    EXPECT_EQ(vin::ownerParams(u" LSVAM4187C2184750 "_s).text(),
              u"DataAction=9\r\nVIN=LSVAM4187C2184750\r\nResultDataset=1\r\n"_s);
}

TEST(VinRulesTest, ChoiceAmongTheModelsFound)
{
    struct Case {
        const char* name;
        QStringList names;
        bool showDialog;
        int row;
    };
    // Zero models or differing names need the dialog and no row. One model, or names that are all
    // equal, picks without a dialog; with three equal names the row is 2, the last.
    const Case cases[] = {
        {"none", {}, true, -1},
        {"one", {u"甲"_s}, false, 0},
        {"three_same_name", {u"甲"_s, u"甲"_s, u"甲"_s}, false, 2},
        {"differing", {u"甲"_s, u"甲"_s, u"乙"_s}, true, -1},
    };
    for (const Case& c : cases) {
        MemTable t;
        fillModels(t, c.names);
        const vin::Choice choice = vin::chooseModel(t);
        EXPECT_EQ(choice.showDialog, c.showDialog) << c.name;
        EXPECT_EQ(choice.row, c.row) << c.name;
    }
    // A table that was never opened also asks for the dialog.
    MemTable closed;
    EXPECT_TRUE(vin::chooseModel(closed).showDialog);
}

