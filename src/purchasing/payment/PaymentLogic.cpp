/*
 * Builds the parameter text of each payment action, the payment and help page addresses and the
 * display texts for payment records. Every request builder starts from an empty ParamText and
 * chains its fields in the order shown. Both page addresses go through onSite, which accepts only
 * an http(s) site with a host and rebuilds the address with QUrl. The bank, kind and state texts
 * map codes from the records list to readable names.
 */
#include "purchasing/payment/PaymentLogic.h"

#include "platform/core/Guid.h"

#include <QUrlQuery>

#include <array>
#include <utility>

namespace payment {

using namespace Qt::StringLiterals;

namespace {

// Only Alipay maps to "1"; every other channel maps to "0".
QString channelKey(Channel channel)
{
    return channel == Channel::Alipay ? u"1"_s : u"0"_s;
}

QString isoDay(QDate d)
{
    return d.toString(u"yyyy-MM-dd"_s);
}

std::optional<QUrl> onSite(const QUrl& site, const QString& path, const QString& key, const QString& value)
{
    if (!site.isValid() || (site.scheme() != u"https" && site.scheme() != u"http") || site.host().isEmpty())
        return std::nullopt;
    QUrl url = site;
    QString base = site.path();
    while (base.endsWith(u'/'))
        base.chop(1);
    url.setPath(base + path);
    QUrlQuery q;
    q.addQueryItem(key, value);
    url.setQuery(q);
    url.setFragment(QString());
    return url;
}

}  // namespace

ParamText orderRecordParams(const QString& recordId, Channel channel, Money amount, const QString& orderId)
{
    ParamText p;
    p.add(u"DataAction"_s, 4).add(u"DatarowID"_s, recordId).add(u"SubKind"_s, channelKey(channel));
    p.add(u"OrderAmount"_s, amount).add(u"PurchaseID"_s, orderId).add(u"ResultDataset"_s, 1);
    return p;
}

ParamText rechargeRecordParams(const QString& recordId, Channel channel, Money amount)
{
    ParamText p;
    p.add(u"DataAction"_s, 4).add(u"DatarowID"_s, recordId).add(u"SubKind"_s, channelKey(channel));
    // The recharge amount is rounded to two decimals before it is sent.
    p.add(u"OrderAmount"_s, amount.rounded(2)).add(u"ResultDataset"_s, 1);
    return p;
}

ParamText balanceParams()
{
    ParamText p;
    p.add(u"DataAction"_s, 5).add(u"ResultDataset"_s, 1);
    return p;
}

ParamText balancePaymentParams(const QString& orderId)
{
    ParamText p;
    p.add(u"ResultDataset"_s, 1).add(u"DataAction"_s, 6).add(u"PurchaseID"_s, orderId);
    return p;
}

ParamText transferNoteParams(const QString& orderId, const QString& note)
{
    ParamText p;
    p.add(u"DataAction"_s, 9).add(u"DocEntry"_s, orderId).add(u"PayBak"_s, ParamText::flattenLineBreaks(note));
    return p;
}

ParamText countParams(QDate from, QDate to)
{
    ParamText p;
    // Todate is sent as the day after `to`, so records from the whole last day are included; a
    // range ending on the 5th sends the 6th.
    p.add(u"DataAction"_s, 1).add(u"Fromdate"_s, isoDay(from)).add(u"Todate"_s, isoDay(to.addDays(1)));
    p.add(u"ResultDataset"_s, 1);
    return p;
}

ParamText pageParams(QDate from, QDate to, int topNum, int maxNum)
{
    ParamText p;
    p.add(u"DataAction"_s, 2).add(u"Fromdate"_s, isoDay(from)).add(u"Todate"_s, isoDay(to.addDays(1)));
    p.add(u"TopNum"_s, topNum).add(u"MaxNum"_s, maxNum).add(u"ResultDataset"_s, 1);
    return p;
}

ParamText deleteParams(const QString& recordId)
{
    ParamText p;
    p.add(u"DataAction"_s, 7).add(u"DatarowID"_s, recordId);
    return p;
}

QString transferReminder(const QString& corpShortName, const QString& docNum, const QString& note)
{
    return corpShortName + u"向您发送了采购单【"_s + docNum + u"】的转账提醒内容："_s + note;
}

std::optional<QUrl> paymentPageUrl(const QUrl& site, Channel channel, const QString& recordId)
{
    // The id is trimmed before the GUID check, and the trimmed form goes into the query; a
    // non-GUID id gives nullopt before the site is even checked.
    const QString id = recordId.trimmed();
    if (!guid::isGuidText(id))
        return std::nullopt;
    return onSite(site, channel == Channel::Alipay ? u"/Plus/alipay/default.aspx"_s : u"/Plus/99bill/KqPay.aspx"_s,
                  u"ID"_s, id);
}

std::optional<QUrl> helpPageUrl(const QUrl& site)
{
    return onSite(site, u"/Page/Help.aspx"_s, u"CateID"_s, kHelpPayment);
}

QString bankName(const QString& code)
{
    static const std::array<std::pair<const char16_t*, const char16_t*>, 40> banks{{
        {u"CMB", u"招商银行"},          {u"SRCB", u"上海农村商业银行 "}, {u"ICBC", u"中国工商银行"},
        {u"BOB", u"北京银行"},          {u"ABC", u"中国农业银行"},       {u"CBHB", u"渤海银行"},
        {u"CCB", u"中国建设银行"},      {u"BJRCB", u"北京农商银行"},     {u"BOC", u"中国银行"},
        {u"NJCB", u"南京银行"},         {u"SPDB", u"浦发银行"},          {u"CEB", u"中国光大银行"},
        {u"BCOM", u"中国交通银行"},     {u"BEA", u"东亚银行"},           {u"CMBC", u"中国民生银行"},
        {u"NBCB", u"宁波银行"},         {u"SDB", u"深圳发展银行"},       {u"HZB", u"杭州银行"},
        {u"GDB", u"广东发展银行"},      {u"PAB", u"平安银行"},           {u"CITIC", u"中信银行"},
        {u"HSB", u"徽商银行"},          {u"HXB", u"华夏银行"},           {u"CZB", u"浙商银行"},
        {u"CIB", u"兴业银行"},          {u"SHB", u"上海银行"},           {u"GZCB", u"广州银行"},
        {u"PSBC", u"中国邮政储蓄银行"}, {u"UPOP", u"银联在线支付"},      {u"DLB", u"大连银行"},
        {u"JSB", u"江苏银行"},          {u"ABC_B2B", u"中国农业银行"},   {u"ICBC_B2B", u"中国工商银行"},
        {u"CMB_B2B", u"中国招商银行"},  {u"CCB_B2B", u"中国建设银行"},   {u"SPDB_B2B", u"浦发银行"},
        {u"BOC_B2B", u"中国银行"},      {u"BCOM_B2B", u"交通银行"},      {u"CIB_B2B", u"兴业银行"},
        {u"CEB_B2B", u"光大银行"},
    }};
    // Linear scan for an exact, case-sensitive match against the codes; the first match wins. An
    // unknown or empty code comes back unchanged.
    for (const auto& [c, name] : banks)
        if (code == QStringView(c))
            return QString::fromUtf16(name);
    return code;
}

QString kindText(int kind, int subKind)
{
    // Any non-zero kind reads as a recharge; any subKind other than 1 reads as 快钱.
    return (kind != 0 ? u"充值"_s : u"支付"_s) + (subKind == 1 ? u"(支付宝)"_s : u"(快钱)"_s);
}

QString stateText(int payStat)
{
    // 0 is success and 1 is failure; any other value reads as unknown.
    return payStat == 0 ? u"成功"_s : payStat == 1 ? u"失败"_s : u"未知"_s;
}

}  // namespace payment
