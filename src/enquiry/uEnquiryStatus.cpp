/*
 * Turns an enquiry's processing status into a three-place step diagram and draws it in a
 * fixed-size dialog. stepsFor maps the status string to a Steps value without touching any widget.
 * The constructor builds the pictures, captions and explanation once. applySteps runs at each
 * showing: it redraws the pictures, swaps the third and cannot-quote columns, sets the third
 * caption and keeps the value in m_steps. A change to InqStats while the dialog is visible appears
 * only at the next showing.
 */
#include "enquiry/uEnquiryStatus.h"

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/StatusSteps.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace enquirystatus {

Steps stepsFor(const QString& inqStats)
{
    using namespace kq::codes;
    // Searched from the last step back, as the steps' status ids are laid out: cannot quote, quoted, quoting,
    // not submitted.
    const QString* const ids[] = {&pstNotSubmitted, &pstPending, &pstConfirmed, &pstCancelled};
    Steps s;
    // Because the search stops at the first match from the end, the higher step wins if two ids
    // hold the same value. A status that matches none leaves reached at 0 and every place undone.
    for (int n = 4; n >= 1; --n)
        if (inqStats == *ids[n - 1]) {
            s.reached = n;
            break;
        }
    // A place is done once the reached step is past it. Reached 2 gives done {true, true, false},
    // reached 3 or 4 marks all three, and reached 0 marks none.
    for (int place = 0; place < 3; ++place)
        s.done[place] = s.reached > place;
    s.cannotQuote = s.reached == 4;
    s.thirdCaption = s.cannotQuote ? QStringLiteral("无法报价") : QStringLiteral("已完成");
    return s;
}

}  // namespace enquirystatus

namespace {

using forms::kStatusStepSize;
using forms::statusStepPicture;

QFrame* raisedLine(QWidget* parent)
{
    QFrame* line = forms::statusStepLine(parent);
    line->setMinimumWidth(60);
    return line;
}

}  // namespace

TFrmEnquiryStatus::TFrmEnquiryStatus(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmEnquiryStatus"), QStringLiteral("车型询价单状态"), TitleBar::FixedWithClose, {533, 321});
    setStyleSheet(QStringLiteral("TFrmEnquiryStatus { background: white; }"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 18, 24, 14);
    root->setSpacing(10);

    auto* heading = new QLabel(QStringLiteral("询价单当前所在的状态："), this);
    heading->setFont(formFont(14));
    root->addWidget(heading);

    m_stepRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_stepRow);
    row->setContentsMargins(30, 4, 30, 4);
    row->setSpacing(6);
    const QString names[] = {QStringLiteral("未提交"), QStringLiteral("报价中"), QStringLiteral("已完成"),
                             QStringLiteral("无法报价")};
    const QString* const hints[] = {&kq::codes::pstNotSubmitted, &kq::codes::pstPending, &kq::codes::pstConfirmed,
                                      &kq::codes::pstCancelled};
    // Four columns are built, but the row only ever shows three. The cannot-quote column sits
    // right after the third with no line between them and starts hidden; applySteps shows exactly
    // one of the two.
    std::array<QWidget*, 4> columns{};
    for (int i = 0; i < 4; ++i) {
        auto* column = new QWidget(m_stepRow);
        auto* v = new QVBoxLayout(column);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(6);
        img[i] = new QLabel(column);
        img[i]->setObjectName(QStringLiteral("img%1").arg(i + 1));
        img[i]->setFixedSize(kStatusStepSize, kStatusStepSize);
        img[i]->setToolTip(*hints[i]);  // the step's status id, as the steps are searched
        // Until the first showing draws the steps, each picture is the undone one. The fourth
        // column borrows the third place's picture, as applySteps does too.
        img[i]->setPixmap(statusStepPicture(false, qMin(i + 1, 3)));
        v->addWidget(img[i], 0, Qt::AlignHCenter);
        auto* caption = new QLabel(names[i], column);
        caption->setFont(formFont(12));
        caption->setAlignment(Qt::AlignHCenter);
        v->addWidget(caption, 0, Qt::AlignHCenter);
        if (i < 3)
            captions[i] = caption;
        columns[i] = column;
    }
    row->addWidget(columns[0]);
    row->addWidget(raisedLine(m_stepRow), 1, Qt::AlignTop);
    row->addWidget(columns[1]);
    row->addWidget(raisedLine(m_stepRow), 1, Qt::AlignTop);
    row->addWidget(columns[2]);
    row->addWidget(columns[3]);
    columns[3]->hide();
    captions[0]->setObjectName(QStringLiteral("Label1"));
    captions[1]->setObjectName(QStringLiteral("Label2"));
    captions[2]->setObjectName(QStringLiteral("Label5"));
    root->addWidget(m_stepRow);

    memo = forms::statusExplanationBox(this);
    memo->setPlainText(QStringLiteral("未提交：录入的询价信息尚未提交给供应商。\n\n报价中：供应商正在给询价单进行报价。\n\n"
                                      "已完成：询价流程已经正常结束。\n\n无法报价：供应商无法给询价单据或者配件进行报价。"));
    root->addWidget(memo, 1);

    btnClose = forms::addStatusCloseButton(root, this);

    FormCreate();
}

void TFrmEnquiryStatus::showEvent(QShowEvent* event)
{
    // Drawn at each showing, before the base class shows the dialog, so an InqStats set after
    // construction is what the first frame shows.
    applySteps();
    TFrmBase::showEvent(event);
}

void TFrmEnquiryStatus::applySteps()
{
    m_steps = enquirystatus::stepsFor(InqStats);
    for (int i = 0; i < 3; ++i)
        img[i]->setPixmap(statusStepPicture(m_steps.done[i], i + 1));
    // The cannot-quote step takes the place of the third.
    QWidget* third = img[2]->parentWidget();
    QWidget* fourth = img[3]->parentWidget();
    third->setVisible(!m_steps.cannotQuote);
    fourth->setVisible(m_steps.cannotQuote);
    img[3]->setPixmap(statusStepPicture(m_steps.cannotQuote, 3));
    captions[2]->setText(m_steps.thirdCaption);
}
