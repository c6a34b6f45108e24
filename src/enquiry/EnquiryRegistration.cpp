#include "enquiry/EnquiryRegistration.h"

#include "enquiry/pictures/PictureFormsRegistration.h"
#include "forms/FormRegistry.h"

void registerEnquiryForms(forms::FormRegistry& registry)
{
    // Each form of the subsystem adds its factory, entry or contract here as it is built.
    registerPictureForms(registry);
}
