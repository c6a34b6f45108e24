/*
 * Builds the read-only source view on the shared base in its Source kind, adding only a close
 * button and the load of the enquiry behind a made one.
 */
#include "enquiry/solutions/uEnquirySLShow.h"

#include "enquiry/solutions/SolutionRules.h"
#include "forms/SolutionDialogParts.h"
#include "platform/widgets/UiServices.h"
#include "remote/BusinessCall.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace enquirysolution;

TFrmEnquirySLShow::TFrmEnquirySLShow(AppContext& context, QWidget* parent)
    : TFrmEnquirySolutionBase(Kind::Source, context, parent)
{
    setObjectName(QStringLiteral("FrmEnquirySLShow"));
    EOrderID.clear();
    // Both ids start empty; the caller sets them before GetInquirySL.
    ELastLkID.clear();
    btnClose = solutiongrids::dialogButton(this, "btnClose", QStringLiteral("关闭"));
    buttonRow()->addWidget(btnClose);
    // "关闭" closes with Cancel, and the registration returns no result for this view.
    connect(btnClose, &QPushButton::clicked, this, [this] { done(ui::modal::Cancel); });
    FormCreate();
}

TFrmEnquirySLShow::~TFrmEnquirySLShow() = default;

void TFrmEnquirySLShow::GetInquirySL()
{
    // No reply for a form closed while the call waited.
    const auto reply = request(sourceParams(EOrderID, ELastLkID));
    if (!reply)
        return;
    // Dataset 3 of this reply holds the made lines, where the solution form reads dataset 4.
    fill(*reply, 3);
}
