/*
 * Shows a vehicle's corrected car model beside its previous one and, in the accepting mode, sends
 * the user's acceptance to the server. GetChkMessage sets the mode, hides the question and accept
 * button outside it, fetches the checked model and fills one group through presetModel; the caller
 * presets the other group. The detail buttons open the details of whichever id and origin the
 * members hold at click time. Both server calls run inside forms::survives, and a method returns
 * at once when that reports false.
 */
#include "enquiry/uShowcheckCarType.h"

#include "enquiry/CarModelRules.h"
#include "enquiry/kqPublic.Common.CarTypeExpand.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/vin/VehicleCalls.h"
#include "platform/widgets/UiServices.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* readOnlyEdit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setMinimumWidth(300);
    return e;
}

QGroupBox* modelGroup(const QString& title, QLineEdit* vin, QLineEdit* name, QLineEdit* origin, QPushButton* details,
                      QWidget* parent)
{
    auto* g = new QGroupBox(title, parent);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("VIN："), vin);
    form->addRow(QStringLiteral("车型简称："), name);
    form->addRow(QStringLiteral("车型来源："), origin);
    auto* row = new QHBoxLayout(g);
    row->addLayout(form, 1);
    row->addWidget(details, 0, Qt::AlignBottom);
    return g;
}

}  // namespace

TfrmShowcheckCarType::TfrmShowcheckCarType(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("frmShowcheckCarType"), QStringLiteral("接受校正车型信息"));
    SetupMemTable(kbmtblChk);

    pnlQuestion = new QWidget(this);
    pnlQuestion->setObjectName(QStringLiteral("pnlQuestion"));
    auto* question = new QLabel(QStringLiteral("此车辆信息有误，平台已进行校正，是否接受校正后的车辆信息?"), pnlQuestion);
    question->setStyleSheet(QStringLiteral("color:#B9560B; font-weight:bold; padding:8px; background:#FFF6E8; "
                                           "border:1px solid #F3D9B1;"));
    question->setWordWrap(true);
    auto* q = new QVBoxLayout(pnlQuestion);
    q->setContentsMargins(0, 0, 0, 0);
    q->addWidget(question);

    edtLVIN = readOnlyEdit(QStringLiteral("edtLVIN"), this);
    edtLCarType = readOnlyEdit(QStringLiteral("edtLCarType"), this);
    edtLCarTpOrg = readOnlyEdit(QStringLiteral("edtLCarTpOrg"), this);
    edtNVIN = readOnlyEdit(QStringLiteral("edtNVIN"), this);
    edtNCarType = readOnlyEdit(QStringLiteral("edtNCarType"), this);
    edtNCarTpOrg = readOnlyEdit(QStringLiteral("edtNCarTpOrg"), this);
    btnLDetail = forms::button(this, QStringLiteral("详细信息(&L)"), "btnLDetail");
    btnNDetail = forms::button(this, QStringLiteral("详细信息(&N)"), "btnNDetail");
    btnOK = forms::button(this, QStringLiteral("确定(&S)"), "btnOK");
    btnClose = forms::button(this, QStringLiteral("关闭(&C)"), "btnClose");
    // Off for every button, so Enter does not press whichever button has focus.
    for (QPushButton* b : {btnLDetail, btnNDetail, btnOK, btnClose})
        b->setAutoDefault(false);

    auto* buttons = forms::trailingButtons({btnOK, btnClose});
    auto* main = new QVBoxLayout(this);
    main->addWidget(pnlQuestion);
    main->addWidget(modelGroup(QStringLiteral("校正车型信息"), edtLVIN, edtLCarType, edtLCarTpOrg, btnLDetail, this));
    main->addWidget(modelGroup(QStringLiteral("原车型信息"), edtNVIN, edtNCarType, edtNCarTpOrg, btnNDetail, this));
    main->addLayout(buttons);
    // The dialog takes its layout's size, so hiding the question panel and accept button in
    // GetChkMessage shrinks it once adjustSize runs.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Each lambda reads the id, origin and VIN when clicked, so values preset or fetched after
    // construction are the ones used. L is the corrected model, N the previous one.
    connect(btnLDetail, &QPushButton::clicked, this,
            [this] { showDetails(pCarTypeID, pCarTpOrg, edtLVIN->text()); });
    connect(btnNDetail, &QPushButton::clicked, this,
            [this] { showDetails(pChkCarTypeID, pChkCarTpOrg, edtNVIN->text()); });
    connect(btnOK, &QPushButton::clicked, this, &TfrmShowcheckCarType::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

TfrmShowcheckCarType::~TfrmShowcheckCarType() = default;

void TfrmShowcheckCarType::GetChkMessage(const QString& Kind, const QString& ID)
{
    // Only Kind "1" offers acceptance; any other Kind only views.
    m_accepting = Kind == u"1";
    pnlQuestion->setVisible(m_accepting);
    btnOK->setVisible(m_accepting);
    adjustSize();
    std::optional<remote::BusinessReply> reply;
    if (!forms::survives(this, [&] {
            reply = remote::callForForm(this, context(), QStringLiteral("GetCarOwner"),
                                        carmodel::correctionParams(Kind, ID));
        }))
        return;
    if (reply) {
        vehiclecalls::toMemTable(*reply, 0, kbmtblChk);
        if (kbmtblChk.active() && kbmtblChk.recordCount() > 0) {
            // Only the first row is read. Kind "0" fills the previous-model group and any other
            // Kind fills the corrected one, so the group the caller preset is left as it was.
            const QString id = kbmtblChk.value(0, u"CarTypeID").toString();
            const int origin = kbmtblChk.value(0, u"CarTpOrg").toInt();
            const QString vin = kbmtblChk.value(0, u"VIN").toString();
            const QString name = kbmtblChk.value(0, u"CarTypeName").toString();
            presetModel(Kind != u"0", id, origin, vin, name);
        }
    }
    // Runs even with no reply or no row, so the accept button stays disabled while there is no
    // corrected id.
    updateAcceptButton();
}

// The ternaries pick the member on the left-hand side, so one call writes only one group. The
// origin field shows carmodel::originText of the number, not the number itself.
void TfrmShowcheckCarType::presetModel(bool corrected, const QString& id, int origin, const QString& vin,
                                       const QString& name)
{
    (corrected ? pCarTypeID : pChkCarTypeID) = id;
    (corrected ? pCarTpOrg : pChkCarTpOrg) = origin;
    (corrected ? edtLVIN : edtNVIN)->setText(vin);
    (corrected ? edtLCarType : edtNCarType)->setText(name);
    (corrected ? edtLCarTpOrg : edtNCarTpOrg)->setText(carmodel::originText(origin));
}

// A correction the user could not see is not offered for acceptance.
void TfrmShowcheckCarType::updateAcceptButton()
{
    btnOK->setEnabled(m_accepting && !pCarTypeID.isEmpty());
}

void TfrmShowcheckCarType::btnOKClick()
{
    // Disabled during the call so a second click cannot send the acceptance twice;
    // updateAcceptButton restores it afterwards, whether or not a reply came.
    btnOK->setEnabled(false);
    std::optional<remote::BusinessReply> reply;
    if (!forms::survives(this, [&] {
            reply = remote::callForForm(this, context(), QStringLiteral("GetCarOwner"),
                                        carmodel::acceptCorrectionParams(pKQOwnID));
        }))
        return;
    updateAcceptButton();
    // With no reply the dialog stays open and the user can try again.
    if (!reply)
        return;
    const auto tell = [&] {
        services().messageDlg(carmodel::correctionAcceptedText(), ui::Icon::Information, ui::Ok, this);
    };
    // The dialog is accepted only after the user has closed the notice and survives reports true.
    if (forms::survives(this, tell))
        done(QDialog::Accepted);
}

void TfrmShowcheckCarType::showDetails(const QString& id, int origin, const QString& vin)
{
    forms::runModal<TFrmCarTypeExpand>(services(), context(), this, {id, origin, vin});
}
