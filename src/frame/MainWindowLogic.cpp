#include "frame/MainWindowLogic.h"

#include "platform/core/MemTable.h"
#include "remote/Rights.h"

namespace mainwindow {

const QList<EntryRule>& entryRules()
{
    using R = Refusal;
    static const QList<EntryRule> rules = {
        {Entry::ExitSystem, QStringLiteral("退出系统"), {}, R::None, 0},
        {Entry::AddDepartment, QStringLiteral("增加部门"), rights::departStaff, R::Standard, 0},
        {Entry::AddStaff, QStringLiteral("增加员工"), rights::departStaff, R::Standard, 0},
        {Entry::AddVehicle, QStringLiteral("增加车辆"), {}, R::None, 0},
        {Entry::VinSearch, QStringLiteral("车架号码查询"), {}, R::None, 0},
        {Entry::PriceManage, QStringLiteral("价格管理"), {}, R::None, 21},
        {Entry::PurchaseOrders, QStringLiteral("采购订单"), {}, R::None, 24},
        {Entry::Deliveries, QStringLiteral("收货管理"), {}, R::None, 25},
        {Entry::ShopCart, QStringLiteral("我的购物车"), rights::purchase, R::Standard, 0},
        {Entry::Payment, QStringLiteral("充值支付"), rights::payment, R::Standard, 0},
        {Entry::CancelApply, QStringLiteral("取消采购申请"), {}, R::None, 30},
        {Entry::ReturnApply, QStringLiteral("退货申请"), {}, R::None, 31},
        {Entry::ReturnManage, QStringLiteral("退货管理"), {}, R::None, 32},
        {Entry::AccountBook, QStringLiteral("我的账目"), rights::accountBook, R::Standard, 0},
        // The withdrawal list itself checks nothing in OpenFunction, so the entry does.
        {Entry::Withdrawal, QStringLiteral("提现申请"), rights::withdrawal, R::Standard, 29},
        {Entry::Vehicles, QStringLiteral("车辆管理"), rights::vehicles, R::Standard, 0},
        {Entry::OwnerCompanies, QStringLiteral("车辆单位管理"), rights::ownerCompany, R::Standard, 0},
        {Entry::InternalChat, QStringLiteral("内部沟通"), {}, R::None, 0},
        {Entry::ChatHistory, QStringLiteral("沟通记录"), {}, R::None, 0},
        {Entry::RightsAdmin, QStringLiteral("权限管理"), rights::returnManage, R::RightsAdmin, 0},
        {Entry::ExclusiveService, QStringLiteral("企业专属客服"), {}, R::None, 0},
        {Entry::Complaints, QStringLiteral("投诉与建议"), {}, R::None, 0},
        {Entry::DepartStaff, QStringLiteral("部门与员工"), rights::departStaff, R::Standard, 0},
        {Entry::LoginUsers, QStringLiteral("登录用户名"), rights::userManage, R::Standard, 0},
        {Entry::CompanyInfo, QStringLiteral("登记企业信息"), rights::companyInfo, R::Standard, 0},
        {Entry::BankInfo, QStringLiteral("登记银行信息"), rights::bankAddress, R::Standard, 0},
        {Entry::DeliveryAddress, QStringLiteral("登记收货地址"), rights::bankAddress, R::Standard, 0},
        {Entry::ChangePassword, QStringLiteral("修改密码"), {}, R::None, 0},
        {Entry::InputMethodSettings, QStringLiteral("输入法设置"), {}, R::None, 0},
    };
    return rules;
}

const EntryRule& entryRule(Entry entry)
{
    return entryRules().at(int(entry));
}

std::optional<QStringList> functionRights(int functionId)
{
    switch (functionId) {
    case 21: return QStringList{rights::priceManage, rights::enquiryPrices};
    case 24: return QStringList{rights::purchase};
    case 25: return QStringList{rights::delivery};
    case 29: return QStringList{};
    case 30: return QStringList{rights::cancelApply};
    case 31: return QStringList{rights::returnApply};
    case 32: return QStringList{rights::returnManage};
    default: return std::nullopt;
    }
}

QString corpKindText(const QString& corpKind)
{
    static const QStringList texts = {QStringLiteral("汽修企业"), QStringLiteral("汽配供应商"),
                                      QStringLiteral("汽修设备商"), QStringLiteral("汽配物流商")};
    bool ok = false;
    const int kind = corpKind.trimmed().toInt(&ok);
    return ok ? texts.value(kind) : QString();
}

std::optional<QString> sourceText(const QString& source, const QString& otherSource)
{
    bool ok = false;
    const int kind = source.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    switch (kind) {
    case 0: return QStringLiteral("岳衡老客户");
    case 1: return QStringLiteral("朋友介绍");
    case 2: return QStringLiteral("网络来源");
    case 3: return otherSource;
    default: return std::nullopt;
    }
}

QList<NewsItem> readNews(MemTable& news)
{
    QList<NewsItem> items;
    if (!news.active())
        return items;
    for (int row = 0; row < news.recordCount(); ++row) {
        auto text = [&](QStringView field) { return news.value(row, field).toString(); };
        auto date = [&](QStringView field) { return news.value(row, field).toDateTime(); };
        items.append({text(u"Title"), text(u"Content"), date(u"StartDate"), date(u"CreDate"), date(u"StartDate2"),
                      date(u"EndDate2"), text(u"AutoShowW")});
    }
    return items;
}

bool autoShowFlag(const QString& autoShowW, QChar digit)
{
    return autoShowW.indexOf(digit) >= 1;
}

namespace {

// A missing date reads as the earliest possible date, as an empty date field always did: a window without a
// start is open from the beginning, one without an end is closed.
QDateTime orEarliest(const QDateTime& value)
{
    return value.isValid() ? value : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

}  // namespace

std::optional<int> chooseAutoNotice(const QList<NewsItem>& items, const QDateTime& lastEnterDate,
                                    const QDateTime& serverDate)
{
    const QDateTime server = orEarliest(serverDate);
    const QDateTime lastEnter = orEarliest(lastEnterDate);
    for (int i = 0; i < items.size(); ++i) {
        const NewsItem& item = items[i];
        const bool windowOpen = orEarliest(item.startDate2) <= server && orEarliest(item.endDate2) >= server.addDays(-1);
        if (!windowOpen)
            continue;
        const bool firstEntryOfDay = autoShowFlag(item.autoShowW, QLatin1Char('0'))
                                     && (lastEnter.date() != server.date() || orEarliest(item.creDate) > lastEnter);
        if (firstEntryOfDay || autoShowFlag(item.autoShowW, QLatin1Char('1')))
            return i;
    }
    return std::nullopt;
}

NewsTicker::NewsTicker(const QStringList& titles, const QList<QDateTime>& startDates)
    : m_titles(titles)
    , m_startDates(startDates)
{
}

std::optional<QString> NewsTicker::step(const QLocale& locale)
{
    if (m_titles.isEmpty())
        return std::nullopt;
    if (m_index >= m_titles.size())
        m_index = 0;
    const QString shown = text(m_startDates.value(m_index), m_titles[m_index], locale);
    ++m_index;
    return shown;
}

int NewsTicker::shownIndex() const
{
    return (m_index > 0 && m_index <= m_titles.size()) ? m_index - 1 : -1;
}

QString NewsTicker::text(const QDateTime& startDate, const QString& title, const QLocale& locale)
{
    return QStringLiteral(" >> ") + locale.toString(startDate.date(), QLocale::ShortFormat) + QLatin1Char(' ') + title;
}

}  // namespace mainwindow
