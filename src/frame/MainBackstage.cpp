// The backstage view of the main window.

#include "frame/MainBackstage.h"

#include "frame/MainWindowLogic.h"
#include "frame/uBase.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/Backstage.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uApplicationDatabase.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace {

// The page that shows the company's registered data; it is there even when none of its entries is.
const QString& kCompanyPage = forms::places::kCompanyPage;
// The company page sorts among the pages at this position, unless one of its own entries has a
// smaller one.
constexpr int kCompanyPagePosition = 200;

// The agreement's and the about page's text; a thin frame while the keyboard is in it.
const QString kTextPageStyle = QStringLiteral("QTextBrowser { border: 1px solid transparent; padding: 18px 28px;"
                                              " background: white; }"
                                              "QTextBrowser:focus { border-color: #b9a3d6; }");

// A page of the backstage (the backstage shows its caption), scrolling when the window is small.
struct PageBuilder {
    // The scroll area is what gets handed to the backstage; the content widget inside it carries
    // the layout the rows are added to.
    QScrollArea* scroll = nullptr;
    QWidget* content = nullptr;
    QVBoxLayout* layout = nullptr;

    PageBuilder()
    {
        scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        // A resizable widget makes the content follow the viewport, so scroll bars appear only
        // when the content's minimum size is larger.
        scroll->setWidgetResizable(true);
        content = new QWidget;
        content->setObjectName(QStringLiteral("backstagePage"));
        // The object-name selector keeps the white background on the page itself instead of
        // cascading into every child widget.
        content->setStyleSheet(QStringLiteral("QWidget#backstagePage { background: white; }"));
        layout = new QVBoxLayout(content);
        layout->setContentsMargins(28, 6, 28, 18);
        layout->setSpacing(10);
        scroll->setWidget(content);
    }
    // The trailing stretch keeps the rows at the top of a tall page. The scroll area is returned
    // for addPage.
    QWidget* finish()
    {
        layout->addStretch(1);
        return scroll;
    }
};

// One entry of a backstage page: a large button with the entry's icon and caption, its explanations beside it.
QWidget* entryRow(QAction* action, const QStringList& texts, const QString& hint, const QColor& accent,
                  QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(18);
    auto* button = new QToolButton(row);
    // The button is named after the action's text, so each entry's button can be found by its
    // caption.
    button->setObjectName(action->text());
    // The default action gives the button the action's icon and text, and a click on the button
    // triggers the action.
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(36, 36));
    button->setFixedSize(116, 82);
    button->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid #d9d9d9; background: #fafafa; border-radius: 3px; padding-top: 6px; }"
        "QToolButton:hover { background: #efe8f7; border-color: #b9a3d6; }"
        "QToolButton:pressed { background: #e1d4f0; }"
        // The keyboard's place: the frame of a style sheet hides the style's own focus frame.
        "QToolButton:focus { border: 2px solid %1; }").arg(accent.name()));
    layout->addWidget(button, 0, Qt::AlignTop);
    auto* textColumn = new QVBoxLayout;
    textColumn->setSpacing(4);
    // This spacing starts the texts 10 pixels below the top of the button.
    textColumn->addSpacing(10);
    for (const QString& text : texts) {
        auto* label = new QLabel(text, row);
        label->setStyleSheet(QStringLiteral("color: #333333;"));
        textColumn->addWidget(label);
    }
    // An empty hint adds no label, so only entries that have a hint get the red line.
    if (!hint.isEmpty()) {
        auto* label = new QLabel(hint, row);
        label->setObjectName(QStringLiteral("lblHint"));
        label->setStyleSheet(QStringLiteral("color: #d11f1f;"));
        textColumn->addWidget(label);
    }
    textColumn->addStretch(1);
    layout->addLayout(textColumn, 1);
    return row;
}

}  // namespace

TMainBackstage::TMainBackstage(AppContext& context, const forms::EntryTable& entries,
                               const std::function<QAction*(const QString& id)>& actionOf, const QColor& accent,
                               QWidget* parent)
    : QObject(parent)
    , m_context(context)
{
    // The view belongs to the parent widget, not to this object.
    m_view = new ui::Backstage(parent);
    m_view->setAccentColor(accent);

    // The pages in the order of their first entry; each page's rows in the order of their positions.
    struct Row {
        int position;
        QAction* action;
        const forms::BackstagePlace* place;
    };
    // A std::map keyed by caption is ordered by caption, not by position, which is why the
    // separate order list is built below.
    std::map<QString, QList<Row>> pages;
    // Seeding the company page here gives it a page even when no entry is placed on it.
    std::map<QString, int> pagePosition{{kCompanyPage, kCompanyPagePosition}};
    for (const forms::EntryDefinition& def : entries.entries()) {
        // def.backstage is checked before it is dereferenced. Entries without a backstage place,
        // and entries whose actionOf returns null, are skipped.
        QAction* action = def.backstage ? actionOf(def.id) : nullptr;
        if (!action)
            continue;
        pages[def.backstage->page].append({def.backstage->position, action, &*def.backstage});
        const auto known = pagePosition.find(def.backstage->page);
        // A page's position is the smallest position among its entries. For example, entries at
        // 300 and 150 put their page at 150, and a company-page entry at 120 moves the company
        // page from 200 to 120.
        if (known == pagePosition.end() || def.backstage->position < known->second)
            pagePosition[def.backstage->page] = def.backstage->position;
    }
    QList<std::pair<int, QString>> order;
    for (const auto& [caption, position] : pagePosition)
        order.append({position, caption});
    // Pairs sort by position first; pages with equal positions fall back to the order of their
    // captions.
    std::sort(order.begin(), order.end());
    for (const auto& [position, caption] : order) {
        // For a company page without entries, this lookup inserts an empty list, so the page holds
        // only the company data.
        QList<Row> rows = pages[caption];
        // The stable sort keeps the entry table's order among rows of equal position.
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.position < b.position; });
        PageBuilder page;
        for (const Row& row : rows)
            page.layout->addWidget(entryRow(row.action, row.place->texts, row.place->hint, accent, page.content));
        // The company data comes below the page's own entry rows.
        if (caption == kCompanyPage)
            addCompanyData(page.content, page.layout);
        m_view->addPage(caption, page.finish());
    }

    // The agreement and about pages always follow all the entry pages.
    m_agreement = new QTextBrowser;
    m_agreement->setObjectName(QStringLiteral("txtAgreement"));
    m_agreement->setReadOnly(true);
    m_agreement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_agreement->setPlainText(agreementText());
    m_agreement->setFont(formFont(13));
    m_agreement->setStyleSheet(kTextPageStyle);
    m_view->addPage(QStringLiteral("使用协议"), m_agreement);

    m_about = new QTextBrowser;
    m_about->setObjectName(QStringLiteral("txtAbout"));
    m_about->setReadOnly(true);
    // With both options off, a click on a link only emits anchorClicked; the browser neither
    // navigates nor opens anything itself.
    m_about->setOpenLinks(false);
    m_about->setOpenExternalLinks(false);
    m_about->setFont(formFont(13));
    m_about->setHtml(aboutHtml());
    m_about->setStyleSheet(kTextPageStyle);
    // Whatever a link says, it leads to the platform's start page.
    connect(m_about, &QTextBrowser::anchorClicked, this, [this] { openSiteStartPage(); });
    m_view->addPage(QStringLiteral("关于我们"), m_about);

    // A second pass over the entries adds the foot commands in table order, independently of the
    // pages. An entry may appear both as a page row and as a command.
    for (const forms::EntryDefinition& def : entries.entries()) {
        QAction* action = def.backstageCommand ? actionOf(def.id) : nullptr;
        if (!action)
            continue;
        QPushButton* command = m_view->addCommand(action->text());
        // The command triggers the same action as the entry's page button.
        connect(command, &QPushButton::clicked, action, &QAction::trigger);
    }
}

// Builds a grid of captions and empty value labels and records each value label in m_companyLabels
// by field name. fillCompanyPage later uses that map to set the texts.
void TMainBackstage::addCompanyData(QWidget* content, QVBoxLayout* layout)
{
    auto* box = new QFrame(content);
    box->setObjectName(QStringLiteral("companyData"));
    box->setStyleSheet(QStringLiteral("QFrame#companyData { border: 1px solid #e2e2e2; background: #fcfcfd; }"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(18, 14, 18, 14);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(1, 1);

    // Each value label is named "lbl" plus the field, for example "lblDocNum". Inserting the same
    // field twice keeps only the later label in the map.
    auto value = [&](const QString& field) {
        auto* label = new QLabel(box);
        label->setObjectName(QStringLiteral("lbl") + field);
        // The values can be selected, so the user can copy them.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setStyleSheet(QStringLiteral("color: #1f1f1f;"));
        m_companyLabels.insert(field, label);
        return label;
    };
    auto caption = [&](const QString& text) {
        auto* label = new QLabel(text, box);
        label->setStyleSheet(QStringLiteral("color: #6b6b6b;"));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    // A row of several values side by side, optionally with fixed texts between them.
    auto rowOf = [&](const QList<QWidget*>& parts) {
        auto* holder = new QWidget(box);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        for (QWidget* w : parts) {
            // Parts move from the box into the holder; value labels stay registered in
            // m_companyLabels under their fields.
            w->setParent(holder);
            h->addWidget(w);
        }
        h->addStretch(1);
        return holder;
    };

    int row = 0;
    auto addRow = [&](const QString& text, QWidget* content) {
        grid->addWidget(caption(text), row, 0);
        grid->addWidget(content, row, 1);
        ++row;
    };
    addRow(QStringLiteral("企业编码："), value(QStringLiteral("DocNum")));
    addRow(QStringLiteral("企业法定名称："), value(QStringLiteral("Name")));
    addRow(QStringLiteral("企业简称："), value(QStringLiteral("ShortName")));
    addRow(QStringLiteral("企业性质："), value(QStringLiteral("CorpKind")));
    addRow(QStringLiteral("联系人："), value(QStringLiteral("LinkMan")));
    addRow(QStringLiteral("区域："), rowOf({value(QStringLiteral("District2")), value(QStringLiteral("District3")),
                                           value(QStringLiteral("District4"))}));
    // The dash is fixed text between the area code and the number. It is not in m_companyLabels,
    // so fillCompanyPage leaves it alone.
    auto* dash = new QLabel(QStringLiteral("—"), box);
    addRow(QStringLiteral("电话："), rowOf({value(QStringLiteral("AreaCode")), dash, value(QStringLiteral("Telephone")),
                                           value(QStringLiteral("ExtsNum"))}));
    addRow(QStringLiteral("手机："), value(QStringLiteral("Mobile")));
    addRow(QStringLiteral("国税税务登记号："), value(QStringLiteral("NatinTax")));
    addRow(QStringLiteral("地税税务登记号："), value(QStringLiteral("LandTax")));

    // The heading and the grid come after whatever the layout already holds, which is the page's
    // entry rows.
    layout->addSpacing(8);
    auto* dataHeading = new QLabel(QStringLiteral("企业注册信息"), content);
    QFont f = dataHeading->font();
    f.setBold(true);
    dataHeading->setFont(f);
    layout->addWidget(dataHeading);
    layout->addWidget(box);
}


// Each registered field is read from the session's company table. CorpKind goes through
// corpKindText, so "1" shows the second kind text; every other field is shown as read. Calling
// this again refreshes the labels.
void TMainBackstage::fillCompanyPage()
{
    // A company table without columns (the company query found nothing) reads as empty texts.
    MemTable& company = *m_context.database().kbmtblCompany;
    for (auto it = m_companyLabels.cbegin(); it != m_companyLabels.cend(); ++it) {
        const QString text = company.value(it.key()).toString();
        it.value()->setText(it.key() == u"CorpKind" ? mainwindow::corpKindText(text) : text);
    }
}

void TMainBackstage::openSiteStartPage()
{
    // The same site setting the payment and help pages use (the server's own address when none is set).
    m_context.services().openUrl(m_context.remote().settings().webSiteUrl());
}

// The text is shown through setPlainText, so it appears unformatted with its line breaks kept.
QString TMainBackstage::agreementText()
{
    return QStringLiteral(
        "青枫鹿系统用户使用协议\n\n"
        "一、协议的范围\n"
        "本协议是您（企业用户及其授权使用人员）与青枫鹿汽配交易平台之间关于使用青枫鹿系统客户端及平台各项服务所订立的协议。"
        "您登录并使用本系统，即表示您已阅读、理解并同意本协议的全部内容。\n\n"
        "二、账户与安全\n"
        "1. 企业账户由平台在企业注册审核通过后开通，企业管理员可在系统中为本企业员工建立登录用户并分配权限。\n"
        "2. 您应妥善保管企业账户、用户名及密码，因保管不善造成的损失由您自行承担。如发现账户被他人使用，请立即修改密码并联系平台客服。\n"
        "3. 同一用户在同一时间只能在一台电脑上登录，重复登录时先登录的一方将被强制下线。\n\n"
        "三、询价、报价与交易\n"
        "1. 您通过本系统发布的询价信息应真实、准确，车辆及配件信息应与实际相符。\n"
        "2. 供应商的报价以其在平台上提交的内容为准，平台对报价内容进行必要的审核与修正，但不对报价作任何担保。\n"
        "3. 采购订单确认后即对买卖双方产生约束力，取消采购、退货须按平台规则提交申请并经对方确认。\n"
        "4. 货款的充值、支付与提现通过平台指定的方式办理，平台按约定规则结算。\n\n"
        "四、信息的使用与保护\n"
        "1. 平台对您的企业资料、交易数据及沟通记录负有保密义务，未经您同意不向第三方提供，法律法规另有规定的除外。\n"
        "2. 您同意平台为改进服务对交易数据进行汇总统计，统计结果不包含可识别您企业的信息。\n\n"
        "五、使用规范\n"
        "您不得利用本系统从事违法活动，不得发布虚假信息，不得干扰平台的正常运行，不得以任何方式破解、反向工程本系统客户端。\n\n"
        "六、服务的变更与中止\n"
        "平台可根据业务需要升级系统或调整服务内容，升级期间部分功能可能暂停使用，平台将尽可能提前通过系统公告通知。\n\n"
        "七、其他\n"
        "本协议的解释、效力及纠纷的解决适用中华人民共和国法律。如有疑问，请联系客服中心电话 400-613-2870。\n");
}

// Whatever target a link in this text has, the about page's anchorClicked handler opens the site's
// start page.
QString TMainBackstage::aboutHtml()
{
    return QStringLiteral(
        "<h2 style='color:#3b2a7a; font-weight:normal;'>关于青枫鹿</h2>"
        "<p style='line-height:150%;'>青枫鹿汽配交易平台面向汽修企业、汽配供应商、汽修设备商和汽配物流商，"
        "提供车架号解析、车型配件查询、在线询价报价、采购下单、物流跟踪与售后服务的一站式服务。</p>"
        "<p style='line-height:150%;'>青枫鹿系统客户端帮助汽修企业快速准确地发布配件询价，"
        "比较多家供应商的报价与品质，全程跟踪订单和货物，并通过朵朵慧问讯与供应商和平台客服实时沟通。</p>"
        "<h3 style='color:#3b2a7a; font-weight:normal;'>联系我们</h3>"
        "<p style='line-height:150%;'>客服中心电话：400-613-2870<br/>"
        "平台网站：<a href='site:home'>青枫鹿汽配交易平台</a><br/>"
        "使用帮助：<a href='site:help'>在线帮助与常见问题</a></p>");
}
