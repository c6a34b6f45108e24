/*
 * Keeps the installed registration entry in a file-level pointer and falls back to a static
 * do-nothing entry whenever that pointer is null.
 */
#include "frame/RegistrationEntry.h"

namespace {

class NullRegistrationEntry final : public IRegistrationEntry {
public:
    void RunCompanyRegister(AppContext&) override {}
};

NullRegistrationEntry g_nullEntry;
IRegistrationEntry* g_entry = nullptr;

}  // namespace

IRegistrationEntry& registrationEntry()
{
    return g_entry ? *g_entry : static_cast<IRegistrationEntry&>(g_nullEntry);
}

void setRegistrationEntry(IRegistrationEntry* entry)
{
    g_entry = entry;
}
