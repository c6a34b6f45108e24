/*
 * Read-only view of the order behind a solution line, built on the shared solution dialog base in
 * source mode, with only a close button that ends the dialog with Cancel. EOrderID and ELastLkID
 * must be set before GetPurchaseSL loads the lines.
 */
#include "purchasing/solutions/uPurchaseSLShow.h"

#include "forms/SolutionDialogParts.h"
#include "platform/widgets/UiServices.h"
#include "purchasing/solutions/PurchaseSolutionRules.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace purchasesolution;

TFrmPurchaseSLShow::TFrmPurchaseSLShow(AppContext& context, QWidget* parent)
    : TFrmPurchaseSolutionBase(Kind::Source, context, parent)
{
    setObjectName(QStringLiteral("FrmPurchaseSLShow"));
    btnClose = solutiongrids::dialogButton(this, "btnClose", QStringLiteral("关闭"));
    buttonRow()->addWidget(btnClose);
    connect(btnClose, &QPushButton::clicked, this, [this] { done(ui::modal::Cancel); });
    FormCreate();
}

TFrmPurchaseSLShow::~TFrmPurchaseSLShow() = default;

void TFrmPurchaseSLShow::GetPurchaseSL(int kind)
{
    // Kind 0 asks with 16; any other kind asks with 17.
    load(sourceParams(kind, EOrderID, ELastLkID));
}
