/*
 * Builds the wizard's last three pages: a progress page shown while the enquiry is being
 * submitted, a success page and a failure page. Each page only lays out fixed labels and buttons.
 * Its buttons are connected straight to the page's own signals, so the owner of the pages decides
 * what finishing, continuing, going back or cancelling does. Only the success page has text that
 * changes, and it gets that text through showOutcome.
 */
#include "enquiry/wizard/uEnquiryGuideResult.h"
#include "enquiry/config/PartFields.h"
#include "forms/FormWidgets.h"
#include "platform/widgets/TabChain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Word-wrapped label carrying an object name. The stylesheet is set only when one is given, so an
// empty style leaves the inherited look untouched.
QLabel* textLabel(const QString& text, const QString& name, QWidget* parent, const QString& style = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    if (!style.isEmpty())
        l->setStyleSheet(style);
    return l;
}

// Blue title style for the success page. The failure page passes its own red variant instead of
// this one.
const QString kTitleStyle = QStringLiteral("font-size: 16pt; font-weight: bold; color: #2B5C9E;");

}  // namespace

GuideProgressPage::GuideProgressPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cxtbsht_7"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(80, 120, 80, 40);
    root->setSpacing(18);
    lblText = textLabel(QStringLiteral("车型询价单正在递交到青枫鹿系统过程中，请稍候。"), QStringLiteral("lblText"), this,
                        QStringLiteral("font-size: 12pt;"));
    root->addWidget(lblText);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // A 0..100 range makes the value read as a percentage. The bar starts empty.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    root->addWidget(ProgressBar1);
    root->addStretch(1);
}

GuideSuccessPage::GuideSuccessPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cxtbsht_8"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(80, 80, 80, 12);
    root->setSpacing(16);
    lblTitle = textLabel(QStringLiteral("操作完成"), QStringLiteral("lblTitle"), this, kTitleStyle);
    root->addWidget(lblTitle);
    lblDraft = textLabel(QString(), QStringLiteral("lblDraft"), this, QStringLiteral("font-size: 11pt;"));
    lblSubmitted = textLabel(QString(), QStringLiteral("lblSubmitted"), this, QStringLiteral("font-size: 11pt;"));
    lblHint = textLabel(QString(), QStringLiteral("lblHint"), this, QStringLiteral("color: #C0392B;"));
    lblNotice = textLabel(QString(), QStringLiteral("lblNotice"), this, QStringLiteral("color: #C0392B;"));
    // The notice starts hidden. showOutcome never changes its visibility, so calling it neither
    // shows nor hides the notice.
    lblNotice->hide();
    for (QLabel* l : {lblDraft, lblSubmitted, lblHint, lblNotice})
        root->addWidget(l);
    root->addStretch(1);
    btnOK = partconfig::dialogButton(QStringLiteral("完成"), QStringLiteral("btnOK6"), this);
    btnContinue = partconfig::dialogButton(QStringLiteral("继续询价"), QStringLiteral("btnContinue"), this);
    // Continue comes before OK both in the button row and in the tab chain, so keyboard focus
    // follows the visual order.
    root->addLayout(forms::trailingButtons({btnContinue, btnOK}));
    ui::chainTabOrder({btnContinue, btnOK});
    connect(btnOK, &QPushButton::clicked, this, &GuideSuccessPage::finishRequested);
    connect(btnContinue, &QPushButton::clicked, this, &GuideSuccessPage::continueRequested);
}

// The texts are always stored, but draft decides which of them show. For example, draft=true shows
// only lblDraft, while draft=false shows lblSubmitted and lblHint and hides lblDraft.
void GuideSuccessPage::showOutcome(bool draft, const QString& draftText, const QString& submittedText,
                                   const QString& hint)
{
    lblDraft->setText(draftText);
    lblSubmitted->setText(submittedText);
    lblHint->setText(hint);
    lblDraft->setVisible(draft);
    lblSubmitted->setVisible(!draft);
    lblHint->setVisible(!draft);
}

GuideFailurePage::GuideFailurePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cxtbsht_9"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(80, 80, 80, 12);
    root->setSpacing(16);
    lblTitle = textLabel(QStringLiteral("数据递交失败"), QStringLiteral("lblTitle"), this,
                         QStringLiteral("font-size: 16pt; font-weight: bold; color: #C0392B;"));
    lblText = textLabel(
        QStringLiteral("您录入的车型询价单信息尚未成功递交，您可以根据实际情况返回上一步重新递交或者选择其它操作。"),
        QStringLiteral("lblText"), this, QStringLiteral("font-size: 11pt;"));
    root->addWidget(lblTitle);
    root->addWidget(lblText);
    root->addStretch(1);
    btnBack = partconfig::dialogButton(QStringLiteral("返回上一步"), QStringLiteral("btnBack7"), this);
    btnCancel = partconfig::dialogButton(QStringLiteral("取消"), QStringLiteral("btnCancel7"), this);
    // Unlike the success page, these two buttons get no explicit tab chain here.
    root->addLayout(forms::trailingButtons({btnBack, btnCancel}));
    connect(btnBack, &QPushButton::clicked, this, &GuideFailurePage::backRequested);
    connect(btnCancel, &QPushButton::clicked, this, &GuideFailurePage::cancelRequested);
}
