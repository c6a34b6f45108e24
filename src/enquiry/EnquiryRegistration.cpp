#include "enquiry/EnquiryRegistration.h"

#include "enquiry/pictures/PictureFormsRegistration.h"
#include "enquiry/uAccessoriesEnquiry.h"
#include "forms/FormRegistry.h"

void registerEnquiryForms(forms::FormRegistry& registry)
{
    // Each form of the subsystem adds its factory, entry or contract here as it is built.
    registerPictureForms(registry);
    // "价格管理": the enquiry list, opened by the main window's entry (function 21) and the dashboard.
    registry.registerListForm(forms::ListForm::Enquiry,
                              [](AppContext& context) -> QWidget* { return new TFrmAccessoriesEnquiry(context); });
}
