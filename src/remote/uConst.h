#pragma once
// Program-wide constants and the few values fixed once per run: the application folders, the installation id,
// the number format for amounts, and the small shared types of record forms and remembered logins.

#include "platform/core/Money.h"

#include <QList>
#include <QString>

// ---- Application folders -------------------------------------------------------------------------------------
// Every path is absolute and ends in '/'. The base is the folder of the running executable; the environment
// variable ORVANE_APP_DIR replaces it (an installation folder is often read-only on Linux, and tests point it at
// a temporary folder). The paths are resolved on first use; InitAppFolders() resolves them again and creates the
// sub-folders.
const QString& AppPath();
const QString& AppBinPath();
const QString& AppDataPath();
const QString& AppTempPath();
const QString& AppCachePath();
const QString& AppUpdatePath();
const QString& AppUserPath();

// Called by the start-up routine before any window exists. A folder that cannot be created is not reported:
// the feature that needs it fails later by itself (the Update folder is checked again before a download).
void InitAppFolders();
// Same with an explicit base folder (empty: the executable's folder or ORVANE_APP_DIR).
void InitAppFolders(const QString& baseFolder);

// ---- Installation id -------------------------------------------------------------------------------------------
// The copy of the stored "LicID" that the remembered-logins loader fills at start; the key of the remembered
// credentials is derived from it (EncryptText/DecryptText). Empty until then.
const QString& InstallationID();
void SetInstallationID(const QString& id);

// ---- Number format ---------------------------------------------------------------------------------------------
// Numbers and amounts shown or sent as text never follow the system's or the program's locale: a point as
// decimal separator, no grouping, no currency symbol. These two are the entry points for that rule.
// The shortest text that reads back as the same double, never in exponent form: 12345.5 -> "12345.5",
// 3.0 -> "3", 0.1 -> "0.1", 1e6 -> "1000000".
QString FloatToText(double value);
// An amount without trailing zeros: "12345.5", "3", "-0.25".
inline QString AmountToText(const Money& amount)
{
    return amount.toString();
}

// ---- Shared types ----------------------------------------------------------------------------------------------
// The edit mode a record form is opened in; the caller sets it before showing the form.
enum TTableAction { taAppend, taEdit, taDelete, taRead };

// One remembered login. UserPassword is empty when the password is not kept.
struct TLoginAccountItem {
    QString UserAccount;
    QString UserPassword;
    bool SavePassword = false;

    friend bool operator==(const TLoginAccountItem&, const TLoginAccountItem&) = default;
};
using TLoginAccountList = QList<TLoginAccountItem>;
