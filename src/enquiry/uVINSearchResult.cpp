/*
 * Builds and runs the VIN search result dialog. The constructor creates a VinDecoder, whose models
 * table kbmtblDataSel refers to, and a stacked widget that holds the multi-result page and the
 * not-found page, starting on the not-found page. SearchVin hands the VIN to the decoder, whose
 * changed signal reaches showDecoded; that refills the cards and picks the page. Each button ends
 * the dialog with one of the class's modal results, while a double click on a card opens the
 * model's detail window without closing this one.
 */
#include "enquiry/uVINSearchResult.h"

#include "enquiry/ModelCardList.h"
#include "enquiry/kqPublic.Common.CarTypeExpand.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/vin/VinDecoder.h"
#include "forms/vin/VinRules.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/uTools.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The not-found page's picture: a magnifier over a car outline, drawn here so it needs no file.
QPixmap notFoundPicture()
{
    // Drawn into a 96-pixel square filled transparent, so only the car outline and the magnifier
    // show against the page.
    QPixmap pm(96, 96);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xB0, 0xB8, 0xC4), 4));
    p.setBrush(QColor(0xF1, 0xF4, 0xF8));
    p.drawRoundedRect(QRectF(8, 44, 64, 24), 8, 8);
    p.drawEllipse(QRectF(16, 62, 14, 14));
    p.drawEllipse(QRectF(50, 62, 14, 14));
    // The magnifier uses a wider round-capped pen and no brush, so its ring is only an outline.
    p.setPen(QPen(QColor(0xE0, 0x8A, 0x2E), 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(46, 10, 32, 32));
    p.drawLine(QPointF(73, 38), QPointF(88, 54));
    return pm;
}

// The long notices on both pages go through here, so they break over lines instead of widening the
// page.
QLabel* wrapped(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// A page's button: at least 96 pixels wide; Enter does not press it.
QPushButton* resultButton(QWidget* page, const QString& text, const char* name)
{
    auto* b = forms::button(page, text, name);
    b->setAutoDefault(false);
    b->setMinimumWidth(96);
    return b;
}

}  // namespace

// The decoder must exist before kbmtblDataSel binds to its models table; m_decoder is declared
// before kbmtblDataSel in the class, so the initializer order holds.
TFrmVINSearchResult::TFrmVINSearchResult(AppContext& context, QWidget* parent)
    : TFrmBase(context, parent), m_decoder(new VinDecoder(this->context(), this, this)), kbmtblDataSel(m_decoder->models)
{
    // No border icons: the dialog is left through its buttons (closing it anyway counts as "取消").
    openAsDialog(QStringLiteral("FrmVINSearchResult"), QStringLiteral("车架号码查询结果"), TitleBar::TitleOnly);

    pgcResult = new QStackedWidget(this);
    pgcResult->setObjectName(QStringLiteral("pgcResult"));
    pgcResult->addWidget(buildMultiPage());
    pgcResult->addWidget(buildNotFoundPage());
    // Stays on the not-found page until a decoding reports models; showEvent then focuses 重新查询.
    pgcResult->setCurrentWidget(tsNotFound);
    // Each decoding the decoder reports reaches showDecoded, which may switch the page.
    connect(m_decoder, &VinDecoder::changed, this, &TFrmVINSearchResult::showDecoded);

    auto* main = new QVBoxLayout(this);
    main->addWidget(pgcResult);
    FormCreate();
    // After FormCreate, which fits a parentless dialog to its contents.
    resize(880, 560);
}

// The page of several models found: their cards, the advice on choosing, "确定" and "取消".
QWidget* TFrmVINSearchResult::buildMultiPage()
{
    tsMulti = new QWidget;
    tsMulti->setObjectName(QStringLiteral("tsMulti"));
    auto* multi = new QVBoxLayout(tsMulti);
    multi->addWidget(wrapped(QStringLiteral("很抱歉，根据你所输入的车架号码，我们查询出以下车型供您选择，未能精确定位到具体车型，"
                                            "对此澄岚商联网数据中心表示歉意并将努力完善。"),
                             tsMulti));
    // The cards show the shared model lines plus the colour, read from each row's CarColor field.
    QList<ModelCardList::Line> lines = ModelCardList::modelLines();
    lines.append({QStringLiteral("车型颜色"), QStringLiteral("CarColor")});
    lstModels = new ModelCardList(lines, tsMulti);
    lstModels->setObjectName(QStringLiteral("lstModels"));
    multi->addWidget(lstModels, 1);
    auto* hint = new QLabel(QStringLiteral("双击显示车型详细信息"), tsMulti);
    hint->setStyleSheet(QStringLiteral("color:#D0021B; font-weight:bold;"));
    multi->addWidget(hint);
    auto* advice = wrapped(QStringLiteral("选择车型建议：\n1、年款是代表这个车款年份，而不是生产年份，您需要留意。\n"
                                          "2、排量如有不同，您需要留意。\n3、变速箱种类如有不同，您需要留意。\n"
                                          "4、建议查看原厂资料后，根据实际情况做出选择。"),
                           tsMulti);
    advice->setStyleSheet(QStringLiteral("color:#555; background:#FFF8E6; border:1px solid #F2DFB0; padding:6px;"));
    btnOk = resultButton(tsMulti, QStringLiteral("确定"), "btnOk");
    btnCancel = resultButton(tsMulti, QStringLiteral("取消"), "btnCancel");
    auto* multiBottom = new QHBoxLayout;
    multiBottom->addWidget(advice, 1);
    auto* multiButtons = new QVBoxLayout;
    multiButtons->addStretch(1);
    multiButtons->addWidget(btnOk);
    multiButtons->addWidget(btnCancel);
    multiBottom->addLayout(multiButtons);
    multi->addLayout(multiBottom);

    // 确定 returns kChosen and leaves the chosen model as kbmtblDataSel's current record, set when
    // its card became current.
    connect(btnOk, &QPushButton::clicked, this, [this] { done(kChosen); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(kCancelled); });
    // Cards count from 0 and the table's record numbers from 1: card 2 makes record 3 current.
    connect(lstModels, &ModelCardList::modelCurrent, this, [this](int row) { kbmtblDataSel.setRecNo(row + 1); });
    connect(lstModels, &ModelCardList::modelActivated, this, &TFrmVINSearchResult::showModel);
    return tsMulti;
}

// The page of no model found: the picture, the result, "重新查询" and "转为无车架号码查询".
QWidget* TFrmVINSearchResult::buildNotFoundPage()
{
    tsNotFound = new QWidget;
    tsNotFound->setObjectName(QStringLiteral("tsNotFound"));
    auto* nf = new QVBoxLayout(tsNotFound);
    nf->addStretch(1);
    auto* pictureRow = new QHBoxLayout;
    auto* picture = new QLabel(tsNotFound);
    picture->setPixmap(notFoundPicture());
    // Starts with the general not-found text; showDecoded replaces it with the decoder's own
    // label.
    lblResult = new QLabel(vin::notFoundText(), tsNotFound);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    QFont bold = lblResult->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    lblResult->setFont(bold);
    auto* texts = new QVBoxLayout;
    texts->addWidget(lblResult);
    texts->addWidget(new QLabel(QStringLiteral("我们将会不断完善数据，以便为用户提供更好的服务。"), tsNotFound));
    pictureRow->addStretch(1);
    pictureRow->addWidget(picture);
    pictureRow->addSpacing(16);
    pictureRow->addLayout(texts);
    pictureRow->addStretch(1);
    nf->addLayout(pictureRow);
    nf->addSpacing(24);
    btnRetry = resultButton(tsNotFound, QStringLiteral("重新查询"), "btnRetry");
    btnNoVin = resultButton(tsNotFound, QStringLiteral("转为无车架号码查询"), "btnNoVin");
    auto* nfButtons = new QHBoxLayout;
    nfButtons->addStretch(1);
    nfButtons->addWidget(btnRetry);
    nfButtons->addWidget(btnNoVin);
    nfButtons->addStretch(1);
    nf->addLayout(nfButtons);
    nf->addStretch(2);

    // 重新查询 gives the same kCancelled as 取消; only 转为无车架号码查询 gives kNoVin.
    connect(btnRetry, &QPushButton::clicked, this, [this] { done(kCancelled); });
    connect(btnNoVin, &QPushButton::clicked, this, [this] { done(kNoVin); });
    return tsNotFound;
}

TFrmVINSearchResult::~TFrmVINSearchResult() = default;

void TFrmVINSearchResult::hideNoVinButton()
{
    btnNoVin->hide();
}

bool TFrmVINSearchResult::onMultiResultPage() const
{
    return pgcResult->currentWidget() == tsMulti;
}

QString TFrmVINSearchResult::notFoundLabelText() const
{
    return lblResult->text();
}

void TFrmVINSearchResult::reject()
{
    // Escape and closing the window end with kCancelled, like 取消, rather than with the base
    // class's reject.
    done(kCancelled);
}

void TFrmVINSearchResult::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    // Focus starts on the page's first action: the card list when models were found, else 重新查询.
    if (onMultiResultPage())
        lstModels->setFocus();
    else
        btnRetry->setFocus();
}

QString TFrmVINSearchResult::FNowVIN() const
{
    return m_decoder->nowVin();
}

QString TFrmVINSearchResult::LiYangID() const
{
    return m_decoder->liYangID();
}

void TFrmVINSearchResult::SearchVin(const QString& VINText, const QString& AoldVin)
{
    // Left empty unless the caller's progress window is shown.
    std::function<void(int)> progress;
    if (m_progressShown)
        progress = [this](int value) {
            services().updateProgress(value);
            // Processing events here lets the progress window repaint while the decoding runs in
            // this thread.
            QCoreApplication::processEvents();
        };
    m_decoder->decode(VINText, AoldVin, progress);
}

void TFrmVINSearchResult::showDecoded()
{
    lstModels->fill(kbmtblDataSel);
    // 确定 is enabled only when models were found, so it cannot return a choice from an empty table.
    btnOk->setEnabled(m_decoder->foundModels());
    if (m_decoder->foundModels()) {
        pgcResult->setCurrentWidget(tsMulti);
    } else {
        lblResult->setText(m_decoder->notFoundLabel());
        pgcResult->setCurrentWidget(tsNotFound);
    }
}

void TFrmVINSearchResult::showModel(int row)
{
    // A row outside the table, such as -1, opens nothing.
    if (row < 0 || row >= kbmtblDataSel.recordCount())
        return;
    // The card list stays disabled while the modal detail window is open, so a second double click
    // cannot open another.
    const auto busy = forms::disabledWhile(lstModels);
    // The detail window gets the model's DocEntry, 0, and the VIN now decoded.
    forms::runModal<TFrmCarTypeExpand>(services(), context(), this,
                                       {kbmtblDataSel.value(row, u"DocEntry").toString(), 0, FNowVIN()});
}
