/*
 * Builds and fills the car model dialog: a stacked widget holding a library page (model cards
 * beside a parameter grid) and a custom page (eight read-only labels in a form). setInput stores
 * the model id, the sign and the VIN, then calls getcartype. For a library model (IDSign 0),
 * getcartype first reads the VIN history to set LiYangID, then asks "GetCarType" for the model
 * rows. When the reply's ResultCount is above 1, it also loads the extended parameter tables.
 * Picking a card moves kbmtblCarType's record number and refills the grid through FillParams; a
 * custom model (IDSign 1) shows only row 0's fields.
 */
#include "enquiry/kqPublic.Common.CarTypeExpand.h"

#include "enquiry/CarModelRules.h"
#include "enquiry/CarParamGrid.h"
#include "enquiry/ModelCardList.h"
#include "forms/FormWidgets.h"
#include "forms/vin/VehicleCalls.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"
#include "platform/widgets/WindowPlacement.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A section heading in bold 14-pixel green text, parented to the page passed in so Qt deletes it
// with that page.
QLabel* titleLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPixelSize(14);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color:#2F6B1F; padding:2px 0 4px 0;"));
    return l;
}

}  // namespace

TFrmCarTypeExpand::TFrmCarTypeExpand(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    // Each of the four memory tables is prepared once here; later loads refill or close them but
    // never set them up again.
    openAsDialog(QStringLiteral("FrmCarTypeExpand"), QStringLiteral("车型基本信息"));
    for (MemTable* t : {&kbmtblVINHis, &kbmtblCarType, &kbmtblCarTypeExpand, &kbmFLDCH})
        SetupMemTable(*t);

    pgcMain = new QStackedWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));

    tsLibrary = new QWidget;
    tsLibrary->setObjectName(QStringLiteral("tsLibrary"));
    tsLibrary->setAccessibleName(QStringLiteral("KQ标准车型信息"));
    lstModels = new ModelCardList(ModelCardList::modelLines(), tsLibrary);
    lstModels->setObjectName(QStringLiteral("lstModels"));
    // The card list has a fixed width of one card plus 30 pixels, so the right-hand layout with
    // stretch 1 takes all remaining width.
    lstModels->setFixedWidth(ModelCardList::kCardWidth + 30);
    grdParams = new CarParamGrid(CarParamGrid::expandLook(), tsLibrary);
    grdParams->setObjectName(QStringLiteral("grdParams"));
    auto* right = new QVBoxLayout;
    right->addWidget(titleLabel(QStringLiteral("基本参数"), tsLibrary));
    right->addWidget(grdParams, 1);
    auto* lib = new QHBoxLayout(tsLibrary);
    lib->setContentsMargins(0, 0, 0, 0);
    lib->addWidget(lstModels);
    lib->addLayout(right, 1);
    pgcMain->addWidget(tsLibrary);

    tsCustom = new QWidget;
    tsCustom->setObjectName(QStringLiteral("tsCustom"));
    tsCustom->setAccessibleName(QStringLiteral("自定义车型信息"));
    auto* custom = new QVBoxLayout(tsCustom);
    custom->addWidget(titleLabel(QStringLiteral("自定义车型参数"), tsCustom));
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(16);
    form->setVerticalSpacing(12);
    // Each pair is a caption and the model column its label shows. The column also names the
    // label, e.g. "CarType" gives "lblCarType", and is kept in m_customLabels for
    // showCustomFields. Array order is the form's row order.
    const std::pair<const char16_t*, const char16_t*> fields[] = {
        {u"车型：", u"CarType"},   {u"年款：", u"ModlYear"},   {u"发动机型号：", u"EnginTyp"}, {u"变速箱种类：", u"GboxTyp"},
        {u"品牌：", u"Brand"},     {u"生产年份：", u"ProdYear"}, {u"排量：", u"OutpVolu"},      {u"车型颜色：", u"CarColor"}};
    for (const auto& [caption, column] : fields) {
        auto* value = new QLabel(tsCustom);
        value->setObjectName(QStringLiteral("lbl") + QString::fromUtf16(column));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(260);
        form->addRow(QString::fromUtf16(caption), value);
        m_customLabels.append({QString::fromUtf16(column), value});
    }
    custom->addLayout(form);
    custom->addStretch(1);
    pgcMain->addWidget(tsCustom);

    btnClose = forms::button(this, QStringLiteral("关闭"), "btnClose");
    btnClose->setAutoDefault(false);
    // The dialog only ever closes through reject, and output() returns an empty Result, so closing
    // it passes nothing back.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = forms::trailingButtons({btnClose});
    auto* main = new QVBoxLayout(this);
    main->addWidget(pgcMain, 1);
    main->addLayout(bottom);

    // The card list reports 0-based rows while the table's record number counts from 1, so card 0
    // becomes record 1; FillParams converts it back with recNo() - 1.
    connect(lstModels, &ModelCardList::modelCurrent, this, [this](int row) {
        kbmtblCarType.setRecNo(row + 1);
        FillParams();
    });
    FormCreate();
    // After FormCreate, which fits a parentless dialog to its contents. A fixed size with a close button only.
    ui::setTitleBarButtons(this, ui::TitleBarButtons::Close);
    setFixedSize(1000, 560);
}

TFrmCarTypeExpand::~TFrmCarTypeExpand() = default;

void TFrmCarTypeExpand::SearchVINHis()
{
    // A silent call: on failure LiYangID keeps whatever it held before, and the history table is
    // left untouched.
    const auto reply = remote::callForForm(this, context(), QStringLiteral("GetCarType"), carmodel::vinHistoryParams(SVIN),
                                         remote::FailureNotice::silent());
    if (!reply)
        return;
    const rpc::Table history = reply->dataset(0);
    // An empty history closes the table but leaves LiYangID unchanged.
    if (history.rows.isEmpty()) {
        kbmtblVINHis.close();
        return;
    }
    RtcDataSetToMemTable(history, kbmtblVINHis);
    // The first history row's trimmed CarTypeID becomes LiYangID, which getcartype passes to
    // showModelParams.
    LiYangID = kbmtblVINHis.value(0, u"CarTypeID").toString().trimmed();
}

bool TFrmCarTypeExpand::setInput(const Input& in)
{
    cartypeid = in.cartypeid;
    IDSign = in.IDSign;
    SVIN = in.SVIN;
    getcartype();
    // Returns true even when loading fails; a failed load shows up only as empty pages.
    return true;
}

void TFrmCarTypeExpand::getcartype()
{
    // Only a library model reads the VIN history, and it must happen before the model call because
    // showModelParams takes LiYangID.
    if (IDSign == 0)
        SearchVINHis();
    const auto reply = remote::callForForm(this, context(), QStringLiteral("GetCarType"),
                                         carmodel::showModelParams(cartypeid, LiYangID, IDSign),
                                         remote::FailureNotice::silent());
    if (!reply)
        return;
    const rpc::Table models = reply->dataset(0);
    // No model rows: the table is closed and the card list is filled from it, which empties the
    // cards; the page and the grid are left as they were.
    if (models.rows.isEmpty()) {
        kbmtblCarType.close();
        lstModels->fill(kbmtblCarType);
        return;
    }
    RtcDataSetToMemTable(models, kbmtblCarType);
    // With ResultCount 1 or less, tables 1 and 2 of the reply are not read, and the extended and
    // FLDCH tables keep their previous state.
    if (reply->value.record().integer(u"ResultCount") > 1) {
        vehiclecalls::toMemTable(*reply, 1, kbmtblCarTypeExpand);
        vehiclecalls::toMemTable(*reply, 2, kbmFLDCH);
    }
    // An IDSign other than 0 or 1 loads the rows but switches no page, so the stack stays on its
    // current page (the library page, the first one added, unless changed before).
    if (IDSign == 0) {
        pgcMain->setCurrentWidget(tsLibrary);
        lstModels->fill(kbmtblCarType);
        // Making the first record current before FillParams keeps the grid in step with the first
        // card.
        kbmtblCarType.first();
        FillParams();
    } else if (IDSign == 1) {
        pgcMain->setCurrentWidget(tsCustom);
        showCustomFields();
    }
}

void TFrmCarTypeExpand::FillParams()
{
    // With an inactive or empty model table there is nothing to show, and the grid keeps its
    // previous rows.
    if (!kbmtblCarType.active() || kbmtblCarType.recordCount() == 0)
        return;
    const int row = kbmtblCarType.recNo() - 1;
    QList<carparams::Row> rows =
        carparams::basicRows([&](const QString& f) { return kbmtblCarType.value(row, f).toString(); });
    // Extended rows are matched on DocEntry. Only the first expand row with the current model's
    // DocEntry is appended after the basic rows; with no match the grid shows the basic rows
    // alone.
    if (kbmtblCarTypeExpand.active()) {
        const QString id = kbmtblCarType.value(row, u"DocEntry").toString();
        for (int r = 0; r < kbmtblCarTypeExpand.recordCount(); ++r)
            if (kbmtblCarTypeExpand.value(r, u"DocEntry").toString() == id) {
                carparams::appendExtended(rows, carparams::rowColumns(kbmtblCarTypeExpand, r),
                                          carparams::expandExclusions(), &kbmFLDCH);
                break;
            }
    }
    grdParams->setRows(rows);
}

void TFrmCarTypeExpand::showCustomFields()
{
    // Always reads row 0: each label gets the text of its column, e.g. column "CarType" goes to
    // lblCarType.
    for (const auto& [column, label] : m_customLabels)
        label->setText(kbmtblCarType.value(0, column).toString());
}
