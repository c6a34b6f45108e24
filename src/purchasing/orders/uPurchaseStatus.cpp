#include "purchasing/orders/uPurchaseStatus.h"

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/StatusSteps.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace purchasestatus {

namespace {

// The status id of each step, step 1 first.
const QString* const kStepIds[kSteps] = {&kq::codes::pstNotSubmitted, &kq::codes::pstPending,
                                        &kq::codes::pstConfirmed,    &kq::codes::pstStockReady,
                                        &kq::codes::pstShipped,      &kq::codes::pstReceived,
                                        &kq::codes::pstCancelled};

constexpr int kCancelled = 7;
// The step after which a purchase can be cancelled.
constexpr int kCancelledAfter = 3;

}  // namespace

std::array<bool, kSteps> reachedSteps(const QString& nowStats)
{
    std::array<bool, kSteps> marks{};
    int found = 0;
    for (int step = kSteps; step >= 1; --step)
        if (nowStats == *kStepIds[step - 1]) {
            found = step;
            break;
        }
    if (found == kCancelled) {
        for (int step = 1; step <= kCancelledAfter; ++step)
            marks[step - 1] = true;
        marks[kCancelled - 1] = true;
    } else {
        for (int step = 1; step <= found; ++step)
            marks[step - 1] = true;
    }
    return marks;
}

QString explanation(const QString& showName)
{
    const QString w = showName == u"采购单" ? QStringLiteral("当前单据") : QStringLiteral("当前配件项目");
    return QStringLiteral("\n\n    确认中：采购信息已提交，等待青枫鹿平台的确认。\n\n"
                          "    已确认 ： 青枫鹿平台已经确认采购信息 ， 准备备货 。\n\n"
                          "    已备货 ： 青枫鹿平台正在准备")
           + w + QStringLiteral("的出库 。\n\n    已发货 ： 青枫鹿平台已经发货 。\n\n    已收货 ： ") + w
           + QStringLiteral("已经收货 。 \n\n已取消采购 ： ") + w + QStringLiteral("已经取消了采购工作 。 \n\n");
}

}  // namespace purchasestatus

namespace {

QLabel* stepCaption(const QString& text, QWidget* parent)
{
    auto* caption = new QLabel(text, parent);
    caption->setFont(formFont(12));
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return caption;
}

}  // namespace

TFrmPurchaseStatus::TFrmPurchaseStatus(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    using namespace purchasestatus;
    // The caption comes from ShowName when shown, unless the opener set one of its own.
    openAsDialog(QStringLiteral("FrmPurchaseStatus"), QString(), TitleBar::FixedWithClose, {620, 520});
    setStyleSheet(QStringLiteral("TFrmPurchaseStatus { background: white; }"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 18, 24, 14);
    root->setSpacing(10);

    lblHeading = new QLabel(this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setFont(formFont(14));
    root->addWidget(lblHeading);

    // Steps 1 to 6 in a row joined by lines; "已取消采购" below "已确认", where a purchase can still be cancelled.
    auto* diagram = new QWidget(this);
    auto* grid = new QGridLayout(diagram);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    const QString names[kSteps] = {QStringLiteral("开始"),     QStringLiteral("确认中"), QStringLiteral("已确认"),
                                   QStringLiteral("完成备货"), QStringLiteral("已发货"), QStringLiteral("已收货"),
                                   QStringLiteral("已取消采购")};
    for (int i = 0; i < kSteps; ++i) {
        img[i] = new QLabel(diagram);
        img[i]->setObjectName(QStringLiteral("img%1").arg(i + 1));
        img[i]->setFixedSize(forms::kStatusStepSize, forms::kStatusStepSize);
        img[i]->setToolTip(*kStepIds[i]);  // the step's status id, as the steps are searched
        captions[i] = stepCaption(names[i], diagram);
        captions[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    }
    // "开始" is where every purchase starts: a caption without a picture (the picture keeps its place).
    QSizePolicy keepPlace = img[0]->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    img[0]->setSizePolicy(keepPlace);
    img[0]->hide();
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(img[i], 0, 2 * i, Qt::AlignHCenter);
        grid->addWidget(captions[i], 1, 2 * i, Qt::AlignHCenter);
        if (i < 5)
            grid->addWidget(forms::statusStepLine(diagram), 0, 2 * i + 1);
        grid->setColumnMinimumWidth(2 * i, 64);
    }
    auto* branch = new QFrame(diagram);
    branch->setFrameShape(QFrame::VLine);
    branch->setFrameShadow(QFrame::Raised);
    branch->setFixedHeight(18);
    const int cancelColumn = 2 * (3 - 1);
    grid->addWidget(branch, 2, cancelColumn, Qt::AlignHCenter);
    grid->addWidget(img[6], 3, cancelColumn, Qt::AlignHCenter);
    grid->addWidget(captions[6], 4, cancelColumn, Qt::AlignHCenter);
    root->addWidget(diagram);

    memo = forms::statusExplanationBox(this);
    root->addWidget(memo, 1);

    btnClose = forms::addStatusCloseButton(root, this);

    for (int i = 0; i < kSteps; ++i)
        img[i]->setPixmap(forms::statusStepPicture(false, i));
    FormCreate();
}

void TFrmPurchaseStatus::showEvent(QShowEvent* event)
{
    applyState();
    TFrmBase::showEvent(event);
}

void TFrmPurchaseStatus::applyState()
{
    using namespace purchasestatus;
    // An opener that set a caption of its own keeps it ("采购配件状态" from the order and delivery details).
    if (windowTitle().isEmpty() || m_captionFromShowName) {
        setWindowTitle(ShowName + QStringLiteral("状态"));
        m_captionFromShowName = true;
    }
    lblHeading->setText(ShowName + QStringLiteral("当前所在的状态："));
    memo->setPlainText(explanation(ShowName));
    m_reached = reachedSteps(NowStats);
    // The open steps of the row are numbered from "确认中"; the cancellation carries no number.
    for (int i = 0; i < kSteps; ++i)
        img[i]->setPixmap(forms::statusStepPicture(m_reached[i], i < 6 ? i : 0));
}
