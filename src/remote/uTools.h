#pragma once
// Free routines shared by the whole client: in-memory table set-up and filling, remote-call module settings,
// version texts, small text checks and conversions, the info box, MDI and file helpers, the credential
// cipher of the remembered logins, GUID texts and the two-way part-quality table. None keeps state.

#include "platform/core/RpcValue.h"
#include "platform/core/Vocabulary.h"

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QUrl>

#include <initializer_list>

class MemTable;
class QIODevice;
class QMdiArea;
namespace ui {
class UiServices;
}

// ---- In-memory tables ------------------------------------------------------------------------------------------
// Prepares a table made in code like the ones placed on forms: closed, and comparing texts in the Chinese (PRC)
// collation (the tables on forms use the user's default locale instead).
void SetupMemTable(MemTable& table);
// Replaces the table's definitions and rows by those of a reply table; the cursor stands on the first row.
// Attached views are held back during the copy and refreshed afterwards, also when the copy fails.
void RtcDataSetToMemTable(const rpc::Table& source, MemTable& target);

// ---- Remote-call modules ---------------------------------------------------------------------------------------
// Which server module a call goes to and how the transport treats it. Made per call; a plain value.
struct ClientModule {
    QString modulePath;         // "/$System", "/$Business", or empty for an unknown kind
    int maxReposts = 2;         // re-posts after a lost connection
    bool fastCompression = true;
    bool autoSessions = true;
    bool syncEvents = true;     // events arrive on the main thread
};
inline constexpr int kSystemModuleKind = 0;   // login, version check, upload, download, VIN, SMS
inline constexpr int kBusinessModuleKind = 1; // GetData, UpdateData, UpdateBlob
ClientModule NewClientModule(int kind);

// True when any item is missing (a reply field that is not there).
bool ListHasNil(std::initializer_list<const rpc::Value*> items);
// True when any item is null.
bool ListHasNil(const QList<rpc::Value>& items);

// ---- Version ---------------------------------------------------------------------------------------------------
struct TFileVersion {
    quint16 Major = 0;
    quint16 Minor = 0;
    quint16 Release = 0;
    quint16 Build = 0;
};
// The version the program was built as.
TFileVersion GetFileVersionParts();
// Kind 0: "major.minor.release.build"; kind 1: "major.minor"; any other kind: "". With the edition flag the
// code "KH" goes in front ("KH2016.1").
QString VersionText(int kind, bool withEdition);

// ---- Text checks and conversions ---------------------------------------------------------------------------
// A deliberately weak check for the forms: exactly 11 characters, whatever they are.
bool IsMobileNumber(const QString& text);
// Puts a multi-line value on one line of a parameter text: CR LF, CR and LF each become character 11.
QString FlattenLineBreaks(const QString& text);
// A deliberately weak check: the first '@' at position 2 or later, and in the part after it the first '.' at
// position 2 or later and not its last character.
bool IsEmailAddress(const QString& text);
// 3: at least one ASCII letter and one digit; 2: no digit (also ""); 1: digits but no letter.
int CharClassMask(const QString& text);
// Pieces of n characters joined by CR, then blanks and control characters trimmed from both ends.
QString WrapEvery(const QString& text, int n);
// "1023 B", "1 KB", "1.5 KB", "1 MB", "2.25 GB": at most two decimals, no trailing zeros.
QString FormatFileSize(qint64 size);
// A new id: 36 upper-case characters, no braces.
QString NewGuidString();

// ---- User interface -----------------------------------------------------------------------------------------
// A modal information box captioned "提示" with one OK button.
void ShowInfoBox(ui::UiServices& services, const QString& text);

// Brings every MDI child of the class (or a subclass) to the front, keeping their order among themselves;
// true when there was one. Used to open a list form only once.
bool ActivateMDIChild(QMdiArea* area, const QMetaObject& formClass);
template <typename Form>
bool ActivateMDIChild(QMdiArea* area)
{
    return ActivateMDIChild(area, Form::staticMetaObject);
}

// ---- Files ---------------------------------------------------------------------------------------------------
// Deletes the files with the extension ("jpg", ".jpg"; "*" for all) in the folder and its sub-folders, keeping
// the folders. Symbolic links are never followed: a link to a folder is left alone, a link to a file is removed
// itself (its target stays). Stops at the first file that cannot be deleted and answers false; true otherwise,
// also when nothing was there.
bool DeleteFolderFiles(const QString& folder, const QString& extension);
// Writes a resource of the program to a file, overwriting it. The resource is ":/<type>/<name>" (":/<name>"
// without a type; a name starting with ":/" is taken as it is). False on any failure, without a message.
bool ExtractResourceFile(const QString& fileName, const QString& resourceName, const QString& resourceType = {});
// The path itself when it exists (this system has no short path names); "" otherwise.
QString ShortPathName(const QString& path);

// ---- Network -------------------------------------------------------------------------------------------------
inline constexpr int kHttpGetTimeoutMs = 30'000;
// Fetches the URL with a plain GET. The events of the calling thread keep flowing while it waits. On success the
// body is written to the stream (or replaces `body`); nothing is written on a failure, a non-success status or
// when no answer is complete within the time-out.
bool HttpGetToStream(const QUrl& url, QIODevice& stream, int timeoutMs = kHttpGetTimeoutMs);
bool HttpGetToStream(const QUrl& url, QByteArray& body, int timeoutMs = kHttpGetTimeoutMs);

// ---- Remembered credentials -----------------------------------------------------------------------------------
// DES in ECB mode with a key from the installation id (the first 8 characters of the upper-case hex MD5 of
// InstallationID()); the UTF-8 text padded with zero bytes to whole blocks; lower-case hex out. Any failure, and
// a text ending in the null character, gives "".
QString EncryptText(const QString& text);
QString DecryptText(const QString& hexText);

// ---- Part qualities ----------------------------------------------------------------------------------------------
using domain::codes::pqNew;
using domain::codes::pqUsed;
using domain::codes::pqGenuine;
using domain::codes::pqUsedGrade;
using domain::codes::pqOESupplier;
using domain::codes::pqImported;
using domain::codes::pqTaiwan;
using domain::codes::pqDomestic;
// Id -> name and name -> id; anything else comes back unchanged. Mind that the two directions differ: "新件"
// gives the pqGenuine id (not pqNew) and "旧件" the pqUsedGrade id (not pqUsed).
QString PartQualityText(const QString& text);

// ---- Debug log -------------------------------------------------------------------------------------------------
// Written to stderr only when ORVANE_DEBUG=1. A text that mentions a password ("pass" in any letter case) is
// never written.
bool DebugLogEnabled();
void DebugLog(const QString& text);
