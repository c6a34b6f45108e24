#pragma once
// The entry point of the company registration that the login form opens before anyone is logged in. The
// registration dialog belongs to the company administration; it installs its entry at start. Until one is
// installed the null entry is used, which shows nothing (the login form simply comes back).

struct AppContext;

class IRegistrationEntry {
public:
    virtual ~IRegistrationEntry() = default;

    // Creates the registration dialog without owner, runs it modally (through the UI services) and frees it.
    // Nothing is handed in and nothing is read back: the dialog posts its data itself before any login.
    // It reads the region tables Data/CA001.DAT .. CA003.DAT that the login form writes.
    virtual void RunCompanyRegister(AppContext& context) = 0;
};

// The installed entry (the null entry when none is installed). Never null.
IRegistrationEntry& registrationEntry();
// Installs an entry (not owned); nullptr restores the null entry.
void setRegistrationEntry(IRegistrationEntry* entry);
