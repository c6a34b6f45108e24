#include "enquiry/solutions/uEnquirySLShow.h"

#include "enquiry/solutions/SolutionRules.h"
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
    ELastLkID.clear();
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    btnClose->setMinimumSize(96, 30);
    buttonRow()->addWidget(btnClose);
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
    fill(*reply, 3);
}
