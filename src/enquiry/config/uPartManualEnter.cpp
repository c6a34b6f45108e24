/*
 * Enters a part the catalogue lacks. The constructor lays out the part number, name, hint, quality
 * and description, with a hidden quantity fixed at 1. Leaving the name field queues a
 * standard-name check, and its answer is shown in the red hint. "确定" checks, in this order, the
 * name, the standard name, the quality and the quantity. It then registers the part on the server
 * under a new GUID in Cpartid and closes with kSaved. Cancelling closes with kCancelled.
 */
#include "enquiry/config/uPartManualEnter.h"

#include "enquiry/config/PartConfigRules.h"
#include "enquiry/config/PartFields.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace partconfig;

TFrmPartManualEnter::TFrmPartManualEnter(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmPartManualEnter"), QStringLiteral("手动录入配件信息"), TitleBar::TitleOnly);

    // true applies the ASCII rule to the part number.
    edtPartNo = new PartNoEdit(context.services(), true, this);
    edtPartNo->setObjectName(QStringLiteral("edtPartNo"));
    edtPartName = forms::lineEdit(this, "edtPartName");
    edtPartName->setMaxLength(100);
    // The filter watches the name field's focus-out to start the standard-name check.
    edtPartName->installEventFilter(this);
    lblNameHint = new QLabel(this);
    lblNameHint->setObjectName(QStringLiteral("lblNameHint"));
    lblNameHint->setStyleSheet(QStringLiteral("color:#D40000;"));
    // The minimum height reserves the hint's row even while it is empty.
    lblNameHint->setMinimumHeight(18);
    rgQuality = new QualityChoice(this);
    rgQuality->setObjectName(QStringLiteral("rgQuality"));
    // The quality starts at the new-part choice.
    rgQuality->setCode(pqNew);
    edtNum = new QuantityEdit(context.services(), this);
    edtNum->setObjectName(QStringLiteral("edtNum"));
    // The quantity is hidden but still holds 1, and btnOKClick still validates it.
    edtNum->setText(QStringLiteral("1"));
    edtNum->hide();
    mmoRemark = new RemarkMemo(this);
    mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
    mmoRemark->setFixedHeight(80);

    btnOK = dialogButton(QStringLiteral("确定"), QStringLiteral("btnOK"), this);
    btnCancel = dialogButton(QStringLiteral("取消"), QStringLiteral("btnCancel"), this);
    // Enter in the description moves the focus to "确定" rather than starting a new line.
    mmoRemark->setEnterTarget(btnOK);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(6);
    fields->addWidget(fieldCaption(QStringLiteral("配件编码："), this), 0, 0);
    fields->addWidget(edtPartNo, 0, 1);
    fields->addWidget(fieldCaption(QStringLiteral("*配件名称："), this), 1, 0);
    fields->addWidget(edtPartName, 1, 1);
    fields->addWidget(lblNameHint, 2, 1);
    fields->addWidget(fieldCaption(QStringLiteral("*需求品质："), this), 3, 0);
    fields->addWidget(rgQuality, 3, 1);
    auto* remarkCaption = fieldCaption(QStringLiteral("配件描述："), this);
    remarkCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    remarkCaption->setContentsMargins(0, 4, 0, 0);
    fields->addWidget(remarkCaption, 4, 0);
    fields->addWidget(mmoRemark, 4, 1);
    fields->setColumnMinimumWidth(0, 80);
    fields->setColumnMinimumWidth(1, 320);

    auto* footer = new QHBoxLayout;
    auto* starNote = fieldCaption(QStringLiteral("*为必须录入内容"), this);
    starNote->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    starNote->setStyleSheet(QStringLiteral("color:#6B7480;"));
    footer->addWidget(starNote);
    footer->addStretch(1);
    footer->addWidget(btnOK);
    footer->addWidget(btnCancel);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(18, 16, 18, 12);
    main->setSpacing(12);
    main->addLayout(fields);
    main->addLayout(footer);
    // With a fixed size constraint, the dialog takes exactly the size its layout asks for.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Enter in the part number and in the name moves on to the next field; from the name it goes
    // to the description.
    bindEnterAsTab(edtPartNo);
    auto* enter = new EnterAsTab(this);
    enter->bindTo(edtPartName, mmoRemark);
    connect(btnOK, &QPushButton::clicked, this, &TFrmPartManualEnter::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmPartManualEnter::reject);
    FormCreate();
}

TFrmPartManualEnter::~TFrmPartManualEnter() = default;

void TFrmPartManualEnter::reject()
{
    // Any cancel (the button, Esc, closing) returns kCancelled (2).
    done(kCancelled);
}

QString TFrmPartManualEnter::partName() const
{
    return edtPartName->text();
}

QString TFrmPartManualEnter::qualityCode() const
{
    return rgQuality->code();
}

QString TFrmPartManualEnter::quantity() const
{
    return edtNum->text();
}

QString TFrmPartManualEnter::partNo() const
{
    return edtPartNo->text();
}

QString TFrmPartManualEnter::remark() const
{
    return mmoRemark->remark();
}

bool TFrmPartManualEnter::eventFilter(QObject* watched, QEvent* event)
{
    // Checked after the focus has moved on, so the call never runs inside the focus change itself.
    if (watched == edtPartName && event->type() == QEvent::FocusOut)
        QMetaObject::invokeMethod(this, &TFrmPartManualEnter::nameLeft, Qt::QueuedConnection);
    // The event is passed on, never consumed here.
    return TFrmBase::eventFilter(watched, event);
}

void TFrmPartManualEnter::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    // The focus is set after the base show, so typing starts in the part number.
    edtPartNo->setFocus(Qt::OtherFocusReason);
}

void TFrmPartManualEnter::nameLeft()
{
    // nullopt (form gone) leaves the hint as it was. An empty answer clears it.
    if (const auto answer = CheckStandardPartName())
        lblNameHint->setText(*answer);
}

std::optional<QString> TFrmPartManualEnter::CheckStandardPartName()
{
    return forms::unlessClosed(this, [&]() -> std::optional<QString> {
        const auto reply =
            remote::callForForm(this, context(), kPartBusiness, standardNameParams(edtPartName->text()));
        // Any returned row means the name is a catalogue name. A failed call or no rows gives an
        // empty string, so a failed check does not block saving.
        return reply && !reply->dataset(0).rows.isEmpty() ? kStandardName : QString();
    });
}

std::optional<bool> TFrmPartManualEnter::RegisterManualPart()
{
    // The id is assigned before the call, so every attempt, even a failed one, overwrites Cpartid.
    Cpartid = NewGuidString();
    return forms::unlessClosed(this, [&]() -> std::optional<bool> {
        const auto reply =
            remote::callForForm(this, context(), kPartBusiness, registerManualPartParams(Cpartid, edtPartName->text()));
        return reply && !reply->dataset(0).rows.isEmpty();
    });
}

void TFrmPartManualEnter::btnOKClick()
{
    const auto busy = forms::disabledWhile(btnOK);
    ui::UiServices& ui = services();
    // A message waits in its own loop, and the form may be closed meanwhile: the field is focused only if not.
    const auto refuse = [&](const QString& text, const std::function<void()>& focus) {
        if (forms::survives(this, [&] { ui.messageDlg(text, ui::Icon::Information, ui::Ok, this); }) && focus)
            focus();
    };
    const auto focusName = [this] { edtPartName->setFocus(Qt::OtherFocusReason); };
    // A name made only of blanks counts as empty.
    if (edtPartName->text().trimmed().isEmpty()) {
        refuse(kNoName, focusName);
        return;
    }
    // The name is checked again here because the focus-out check only fills the hint and never
    // blocks.
    const auto standard = CheckStandardPartName();
    // nullopt means the form went away during the call, so the method stops without any message.
    if (!standard)
        return;
    if (!standard->isEmpty()) {
        refuse(*standard, focusName);
        return;
    }
    if (rgQuality->code().isEmpty()) {
        refuse(kNoQuality, [this] { rgQuality->focusChoice(); });
        return;
    }
    // quantityError returns a message only when the text is not acceptable.
    if (const auto error = quantityError(edtNum->text())) {
        refuse(*error, [this] { edtNum->setFocus(Qt::OtherFocusReason); });
        return;
    }
    const auto registered = RegisterManualPart();
    if (!registered)
        return;
    // The server returned no rows, so the part counts as not registered.
    if (!*registered) {
        refuse(kSaveFailed, {});
        return;
    }
    done(kSaved);
}
