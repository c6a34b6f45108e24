#pragma once
// How the enquiry wizard is opened for the contract contracts::EnquiryWizard: the entry mode from the caller's
// input, the vehicle of a new enquiry for a known vehicle (read from the server when the caller named only its
// id), the load before showing, and the result after "完成".

#include "forms/contracts/Enquiries.h"
#include "enquiry/wizard/GuideFlow.h"

#include <optional>

class QWidget;
struct AppContext;
class TFrmEnquiryGuide;

namespace enquiryguide {

guide::EntryMode entryMode(const contracts::EnquiryWizard::Input& in);

// Sets up a made wizard for the input and loads its enquiry; false when the load failed (its error was shown).
bool prepare(TFrmEnquiryGuide& wizard, AppContext& context, const contracts::EnquiryWizard::Input& in);

// Makes, prepares and runs the wizard; a result only after "完成".
std::optional<contracts::EnquiryWizard::Result> open(AppContext& context, QWidget* parent,
                                                     const contracts::EnquiryWizard::Input& in);

}  // namespace enquiryguide
