/*
 * Builds the modal dialog for a return application and the loop that sends what it collects.
 * setInput gives the dialog its maximum, its application id and any earlier entry. The user types
 * a digits-only quantity and a reason, which returns::checkReturnDialog checks on OK, and output
 * hands them back. applyForReturn runs the dialog through forms::runModal and, unless the caller
 * only asks, posts the entry to kApplyBusiness via applicationParams. A failed or refused call
 * reopens the dialog with the same id and the last entry, so pictures uploaded under pApplyID stay
 * with the application.
 */
#include "aftersales/returns/uReturnGoodsSet.h"

#include "aftersales/returns/ReturnListText.h"
#include "forms/Dialogs.h"
#include "forms/FormRegistry.h"
#include "forms/FormWidgets.h"
#include "forms/contracts/Pictures.h"
#include "platform/core/FileGroups.h"
#include "platform/core/Guid.h"
#include "platform/core/ParamText.h"
#include "platform/widgets/TypedKeys.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Label for a mandatory field: the text with a red asterisk after it, shown as rich text in the
// form font at size 12.
QLabel* required(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text + QStringLiteral("<span style=\"color:#E00000\">*</span>"), parent);
    l->setTextFormat(Qt::RichText);
    l->setFont(formFont(12));
    return l;
}

}  // namespace

TFrmReturnGoodsSet::TFrmReturnGoodsSet(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    // Owned by its caller, which reads it after the modal loop.
    openAsDialog(QStringLiteral("FrmReturnGoodsSet"), QStringLiteral("退货申请设置"), TitleBar::FixedTitleOnly);
    setModal(true);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(18, 16, 18, 14);
    root->setSpacing(10);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    root->addLayout(grid);

    grid->addWidget(required(QStringLiteral("退货数量："), this), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto* numRow = new QHBoxLayout;
    edtNum = new QLineEdit(this);
    edtNum->setObjectName(QStringLiteral("edtNum"));
    edtNum->setFixedWidth(90);
    // Nine digits at most keep any accepted quantity within the range of a 32-bit int, since
    // 999,999,999 is below 2,147,483,647.
    edtNum->setMaxLength(9);
    // The validator also stops pasted non-digits, which the key filter never sees. The pattern
    // allows an empty field, so an empty quantity can still reach the check on OK.
    edtNum->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtNum));
    edtNum->installEventFilter(this);
    numRow->addWidget(edtNum);
    lblMaxNum = new QLabel(QStringLiteral("可申请退货数量【0】"), this);
    lblMaxNum->setObjectName(QStringLiteral("lblMaxNum"));
    lblMaxNum->setStyleSheet(QStringLiteral("color: #666666;"));
    numRow->addWidget(lblMaxNum);
    numRow->addStretch(1);
    grid->addLayout(numRow, 0, 1);

    grid->addWidget(required(QStringLiteral("退货原因："), this), 1, 0, Qt::AlignRight | Qt::AlignTop);
    mmoRemark = new QPlainTextEdit(this);
    mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
    mmoRemark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoRemark->setPlaceholderText(QStringLiteral("此处可以录入一些您对此配件的一些采购要求或者说明。"));
    mmoRemark->setToolTip(mmoRemark->placeholderText());
    mmoRemark->setFixedSize(340, 110);
    grid->addWidget(mmoRemark, 1, 1);

    btnImg = forms::button(this, QStringLiteral("上传退货图片"), "btnImg");
    // The upload dialog belongs to the pictures subsystem; without it no pictures go with the application.
    btnImg->setEnabled(context.forms().contracts.has<contracts::PictureUpload>());
    grid->addWidget(btnImg, 2, 1, Qt::AlignLeft);

    const forms::DialogButtons buttons = forms::okCancelRow(this);
    std::tie(btnOK, btnCancel) = std::tie(buttons.ok, buttons.cancel);
    root->addLayout(buttons.row);

    connect(btnOK, &QPushButton::clicked, this, &TFrmReturnGoodsSet::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnImg, &QPushButton::clicked, this, &TFrmReturnGoodsSet::btnImgClick);
    // The size is fixed only after FormCreate, so it covers whatever the layout holds by then.
    FormCreate();
    setFixedSize(sizeHint());
}

// Proposes the full maximum as the quantity. For a reopened dialog, setInput writes the earlier
// entry over it afterwards.
void TFrmReturnGoodsSet::setMaxNum(int maxNum)
{
    pMaxNum = maxNum;
    edtNum->setText(QString::number(maxNum));
    lblMaxNum->setText(returns::maxNumText(maxNum));
}

// Focus and a full selection on show let the first digit typed replace the proposed quantity.
void TFrmReturnGoodsSet::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    edtNum->setFocus();
    edtNum->selectAll();
}

bool TFrmReturnGoodsSet::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the quantity field are handled here: Enter moves focus as Tab would, and
    // a key that types anything but one digit is swallowed with a beep. Navigation and editing
    // keys pass on to the base filter.
    if (watched == edtNum && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (EnterAsTab::isEnterKey(key)) {
            focusNextChild();
            return true;
        }
        const QString text = key->text();
        // A key passes only if it types exactly one character from '0' to '9'. For example '5'
        // passes, while 'a' or a two-character input-method commit beeps.
        if (ui::typesCharacter(*key) && !(text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9')) {
            services().beep();
            return true;
        }
    }
    return TFrmBase::eventFilter(watched, event);
}

// Accepts only when checkReturnDialog gives no refusal. Otherwise it shows the refusal text and
// moves focus to the field the refusal names, leaving the dialog open.
void TFrmReturnGoodsSet::btnOKClick()
{
    const auto refusal = returns::checkReturnDialog(edtNum->text(), mmoRemark->toPlainText(), pMaxNum);
    if (!refusal) {
        accept();
        return;
    }
    // The message box runs its own loop. When survives reports false, the method returns without
    // touching any widget.
    if (!forms::survives(this, [&] { services().messageDlg(refusal->text, ui::Icon::Information, ui::Ok, this); }))
        return;
    if (refusal->field == returns::DialogField::Quantity)
        edtNum->setFocus();
    else
        mmoRemark->setFocus();
}

// Runs before the dialog is shown. The earlier entry is written after setMaxNum so it replaces the
// proposed maximum. The method always reports success.
bool TFrmReturnGoodsSet::setInput(const Input& in)
{
    setMaxNum(in.maxNum);
    pApplyID = in.applyId;
    if (in.entered) {
        edtNum->setText(in.entered->RtnNum);
        mmoRemark->setPlainText(in.entered->ProblemDes);
    }
    return true;
}

TFrmReturnGoodsSet::Result TFrmReturnGoodsSet::output() const
{
    // The first member is always true here. The texts go out raw; trimming and line-break
    // flattening happen in applicationParams.
    return {true, edtNum->text(), mmoRemark->toPlainText()};
}

void TFrmReturnGoodsSet::btnImgClick()
{
    const forms::FormRegistry& registry = context().forms();
    // The contract is checked again at click time, not just through the button's enabled state.
    // The upload is filed under the dialog's application id and the return-part file group.
    if (!registry.contracts.has<contracts::PictureUpload>())
        return;
    registry.contracts.open<contracts::PictureUpload>(
        context(), this, {QStringLiteral("退货图片上传"), pApplyID, filegroups::fgReturnPart});
}

namespace returns {

// Parameters for kApplyBusiness: two fixed flags set to 1, then the part, the id, the reason
// trimmed with its line breaks flattened, and the trimmed quantity.
ParamText applicationParams(const QString& partId, const QString& applyId, const QString& reason,
                            const QString& quantity)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 1);
    p.add(QStringLiteral("ResultDataset"), 1);
    p.add(QStringLiteral("PartID"), partId);
    p.add(QStringLiteral("ApplyID"), applyId);
    p.add(QStringLiteral("ProblemDes"), ParamText::flattenLineBreaks(reason.trimmed()));
    p.add(QStringLiteral("RtnNum"), quantity.trimmed());
    return p;
}

std::optional<contracts::ReturnDialog::Result> applyForReturn(AppContext& context, QWidget* parent,
                                                              const contracts::ReturnDialog::Input& input)
{
    ui::UiServices& ui = context.services();
    // A caller without an ApplyID gets a fresh GUID here, and every retry of the loop keeps it. A
    // quantity that is not a number makes toInt give 0.
    TFrmReturnGoodsSet::Input in{input.Quantity.trimmed().toInt(),
                                 input.ApplyID.isEmpty() ? guid::newGuidString() : input.ApplyID, std::nullopt};
    // The dialog is the opener's child: once the opener went away while a call or a message waited, nothing goes on.
    const auto openerThere = [opener = QPointer<QWidget>(parent), hadOpener = parent != nullptr] {
        // True when there was no opener to begin with, or when the QPointer still points at it. A
        // null parent never counts as gone.
        return !hadOpener || opener;
    };
    // After a failure or a refusal the dialog comes again with what was entered, under the same id, until the
    // server takes the application or the user cancels.
    while (const auto entered = forms::runModal<TFrmReturnGoodsSet>(ui, context, parent, in)) {
        // With askOnly the entry goes back to the caller and no server call is made.
        if (input.askOnly)
            return entered;
        // Stored before the call so that a reopened dialog shows this entry.
        in.entered = entered;
        const auto reply = remote::callForForm(parent, context, kApplyBusiness,
                                               applicationParams(input.PartID, in.applyId, entered->ProblemDes,
                                                                 entered->RtnNum));
        if (!openerThere())
            break;
        if (!reply)
            continue;  // the failure was shown; the same application may be sent again
        // Only a message equal to kAccepted counts as success. Any other text is shown as a
        // warning, and the loop reopens the dialog.
        if (reply->msg() == kAccepted)
            return contracts::ReturnDialog::Result{true};
        // An empty message falls back to the general query error text.
        ui.messageDlg(reply->msg().isEmpty() ? remote::queryErrorText() : reply->msg(), ui::Icon::Warning, ui::Ok,
                      parent);
        if (!openerThere())
            break;
    }
    // Reached when the user cancels or the opener has gone; both cases report false.
    return contracts::ReturnDialog::Result{false};
}

}  // namespace returns
