// Company registrations: stored for the platform's review, never turned into an account here. The text comes from
// anybody who has the client, so every field is checked as the registration form checks it (and the fixed fields
// are the server's own), the pictures must be registration pictures uploaded before login, and each address may
// submit only so often.

#include "server/areas/RegistrationArea.h"

#include "server/ParamText.h"
#include "server/PlatformServer.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "server/areas/Areas.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace server {

namespace {

using namespace Qt::StringLiterals;

const QString kTooOften = u"提交过于频繁，请稍后再试。"_s;
const QString kBadText = u"注册信息格式不正确。"_s;

// The keys of a registration text, in the order the client sends them. "CorpKind", "LandTax" and "FromSource"
// are accepted but never taken from the text.
const QStringList kKeys = {u"Name"_s,      u"LinkMan"_s,  u"District2"_s,  u"District3"_s,   u"District4"_s,
                           u"AreaCode"_s,  u"Address"_s,  u"Telephone"_s,  u"ExtsNum"_s,     u"Mobile"_s,
                           u"Source"_s,    u"OthSourc"_s, u"CorpKind"_s,   u"NatinTax"_s,    u"LandTax"_s,
                           u"FromSource"_s, u"License"_s, u"LicenseImg"_s, u"NatinTaxImg"_s, u"CompanyImg"_s};

bool matches(const QString& pattern, const QString& text)
{
    return QRegularExpression(u"^(?:"_s + pattern + u")$"_s).match(text).hasMatch();
}

bool lengthIn(const QString& text, int low, int high)
{
    return text.size() >= low && text.size() <= high;
}

// The refusal of the location, or empty: a province, a city of it (none only when the province has no cities),
// a district of the city (none only when the city has no districts).
QString locationRefusal(QSqlDatabase db, const QString& province, const QString& city, const QString& district)
{
    static const QString refusal = u"请选择企业所在地。"_s;
    ensureDistricts(db);
    auto isChild = [&](const QString& id, int level, const QString& parent) {
        QSqlQuery q = parent.isEmpty()
                          ? exec(db, u"SELECT COUNT(*) FROM District WHERE DocEntry = ? AND Level = ?"_s, {id, level})
                          : exec(db, u"SELECT COUNT(*) FROM District WHERE DocEntry = ? AND Level = ? AND parentid = ?"_s,
                                 {id, level, parent});
        return q.next() && q.value(0).toLongLong() > 0;
    };
    auto hasChildren = [&](const QString& parent) {
        QSqlQuery q = exec(db, u"SELECT COUNT(*) FROM District WHERE parentid = ?"_s, {parent});
        return q.next() && q.value(0).toLongLong() > 0;
    };
    if (province.isEmpty() || !isChild(province, 1, {}))
        return refusal;
    if (city.isEmpty())
        return hasChildren(province) || !district.isEmpty() ? refusal : QString();
    if (!isChild(city, 2, province))
        return refusal;
    if (district.isEmpty())
        return hasChildren(city) ? refusal : QString();
    return isChild(district, 3, city) ? QString() : refusal;
}

// A picture of the registration: a registration picture uploaded before login (it belongs to no company).
bool isRegistrationPicture(QSqlDatabase db, const QString& fileId)
{
    if (!matches(u"[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"_s, fileId))
        return false;
    QSqlQuery q = exec(db,
                       u"SELECT COUNT(*) FROM Files WHERE FileID = ? AND KindID = ? AND COALESCE(CorpGUID, '') = ''"_s,
                       {fileId, kFgRegistration});
    return q.next() && q.value(0).toLongLong() > 0;
}

} // namespace

void registerRegistrationArea(Registry& r)
{
    const auto G = FieldType::Guid;
    const auto S = FieldType::String;
    const auto I = FieldType::Integer;
    r.addTable({u"Registrations"_s,
                {{u"RegID"_s, G, 36},
                 {u"Name"_s, S, 50},
                 {u"LinkMan"_s, S, 5},
                 {u"District2"_s, G, 36},
                 {u"District3"_s, G, 36},
                 {u"District4"_s, G, 36},
                 {u"AreaCode"_s, S, 4},
                 {u"Telephone"_s, S, 8},
                 {u"ExtsNum"_s, S, 8},
                 {u"Mobile"_s, S, 11},
                 {u"Source"_s, I, 0},
                 {u"OthSourc"_s, S, 50},
                 {u"Address"_s, S, 100},
                 {u"CorpKind"_s, I, 0},
                 {u"NatinTax"_s, S, 20},
                 {u"LandTax"_s, S, 20},
                 {u"FromSource"_s, I, 0},
                 {u"License"_s, S, 20},
                 {u"LicenseImg"_s, G, 36},
                 {u"NatinTaxImg"_s, G, 36},
                 {u"CompanyImg"_s, G, 36},
                 {u"ClientAddress"_s, S, 64},
                 {u"Reviewed"_s, FieldType::Boolean, 0},
                 {u"Credate"_s, FieldType::DateTime, 0}},
                u"RegID"_s,
                {},
                {}});
}

QString registrationUploadRefusal(FunctionContext& c, const QString& kind)
{
    // Before login only the pictures of a registration may be uploaded.
    if (!c.session && kind != kFgRegistration)
        return u"上传文件的类型不正确。"_s;
    return {};
}

RegistrationUploadPlace::RegistrationUploadPlace(FunctionContext& c) : m_c(c)
{
    if (c.session)
        return;
    const ServerOptions& o = c.server.options();
    m_window = c.server.addressLimit().reserve(u"Upload"_s, c.clientAddress, o.registrationUploadsPerAddress,
                                               o.registrationWindowSeconds);
    m_spent = !m_window;
}

RegistrationUploadPlace::~RegistrationUploadPlace()
{
    if (!m_window || m_kept)
        return;
    // Ending as a failure may be under way: a place that cannot be given back stays taken until its window ends.
    try {
        m_c.server.addressLimit().giveBack(u"Upload"_s, m_c.clientAddress, *m_window);
    } catch (const std::exception& e) {
        qWarning("an upload's place could not be given back: %s", e.what());
    }
}

QString RegistrationUploadPlace::refusal() const
{
    return m_spent ? kTooOften : QString();
}

rpc::Value submitRegistration(FunctionContext& c)
{
    const ServerOptions& o = c.server.options();
    // Counted first: a text refused below counts as well, so the checks cannot be probed at full speed.
    if (!c.server.addressLimit().take(u"SubmitText"_s, c.clientAddress, o.registrationsPerAddress,
                                      o.registrationWindowSeconds))
        return failReply(kTooOften);
    const QString name = c.args.text(u"Name");
    const QString type = c.args.text(u"TypeID");
    const QString data = c.args.text(u"PostData");
    if (name.trimmed().isEmpty() || type.trimmed().isEmpty() || data.trimmed().isEmpty())
        return failReply(u"传入参数不能为空。"_s);
    if (type != kTxRegistration)
        return failReply(u"提交的类型不正确。"_s);

    const ParamText p = ParamText::parse(data);
    if (!p.duplicateKey().isEmpty())
        return failReply(kBadText);
    for (const auto& line : p.lines())
        if (!kKeys.contains(line.first, Qt::CaseInsensitive))
            return failReply(kBadText);
    auto v = [&p](QStringView key) { return p.value(key).trimmed(); };

    const QString licenceChars = u"[0-9A-Za-z-]{13,20}"_s;
    const QString source = v(u"Source");
    const QString othSourc = source == u"3" ? v(u"OthSourc") : QString();
    struct Check {
        bool ok;
        QString refusal;
    };
    const Check checks[] = {
        {lengthIn(v(u"Name"), 5, 50), u"企业法定名称应为5到50个字符。"_s},
        {matches(licenceChars, v(u"License")), u"营业执照号码应为13到20位的数字、字母或“-”。"_s},
        {matches(licenceChars, v(u"NatinTax")), u"国税税务登记证号应为13到20位的数字、字母或“-”。"_s},
        {lengthIn(v(u"LinkMan"), 2, 5), u"联系人姓名应为2到5个字符。"_s},
        {matches(u"[0-9]{1,4}"_s, v(u"AreaCode")), u"区号应为1到4位数字。"_s},
        {matches(u"[0-9]{7,8}"_s, v(u"Telephone")), u"电话号码应为7到8位数字。"_s},
        {matches(u"[0-9]{0,8}"_s, v(u"ExtsNum")), u"分机号应为不超过8位的数字。"_s},
        {matches(u"[0-9]{11}"_s, v(u"Mobile")), u"手机号码应为11位数字。"_s},
        {matches(u"[123]"_s, source), u"获知来源不正确。"_s},
        {source != u"3" || lengthIn(othSourc, 1, 50), u"请填写其他来源说明（不超过50个字符）。"_s},
        {lengthIn(v(u"Address"), 1, 100), u"请填写联系地址（不超过100个字符）。"_s},
    };
    for (const Check& check : checks)
        if (!check.ok)
            return failReply(check.refusal);
    if (const QString why = locationRefusal(c.db, v(u"District2"), v(u"District3"), v(u"District4")); !why.isEmpty())
        return failReply(why);
    const std::pair<const char16_t*, QString> pictures[] = {{u"LicenseImg", u"营业执照图片"_s},
                                                            {u"NatinTaxImg", u"国税税务登记证图片"_s},
                                                            {u"CompanyImg", u"企业店面图片"_s}};
    for (const auto& [key, title] : pictures)
        if (!isRegistrationPicture(c.db, v(QStringView(key))))
            return failReply(title + u"无效，请重新选择图片后再提交。"_s);

    WriteTransaction tx(c.db);
    exec(c.db,
         u"INSERT INTO Registrations (RegID, Name, LinkMan, District2, District3, District4, AreaCode, Telephone, "
         u"ExtsNum, Mobile, Source, OthSourc, Address, CorpKind, NatinTax, LandTax, FromSource, License, LicenseImg, "
         u"NatinTaxImg, CompanyImg, ClientAddress, Reviewed, Credate) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, '', 1, ?, ?, ?, ?, ?, 0, ?)"_s,
         {newGuid(), v(u"Name"), v(u"LinkMan"), v(u"District2"), v(u"District3"), v(u"District4"), v(u"AreaCode"),
          v(u"Telephone"), v(u"ExtsNum"), v(u"Mobile"), source.toInt(), othSourc, v(u"Address"), v(u"NatinTax"),
          v(u"License"), v(u"LicenseImg"), v(u"NatinTaxImg"), v(u"CompanyImg"), c.clientAddress.left(64),
          nowText()});
    tx.commit();
    rpc::Record reply;
    reply.set(u"Result"_s, true);
    reply.set(u"Message"_s, u"提交成功。"_s);
    return rpc::Value(std::move(reply));
}

} // namespace server
