#pragma once
// The cancellation application the order views open through contracts::CancellationDialog: the reason dialog,
// then the application for the part or the whole order, the reminder to the platform's after-sales staff (for a
// part) and the confirmation to the user.

#include "forms/contracts/AfterSales.h"

#include <optional>

struct AppContext;
class QWidget;

namespace cancelgoods {

// Result `submitted` is true only when a reason was given and the platform accepted the application. A failed
// call shows the query-error text and sends no reminder.
std::optional<contracts::CancellationDialog::Result> applyForCancellation(
    AppContext& context, QWidget* parent, const contracts::CancellationDialog::Input& in);

}  // namespace cancelgoods
