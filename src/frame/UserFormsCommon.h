#pragma once
// What the login-user and rights forms share: the remote calls through the session, the key filter of account
// names and passwords, the staff picker they open, and the session fields a password or input-method change
// updates.

#include "platform/core/ParamText.h"
#include "platform/core/RpcValue.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

struct AppContext;
class MemTable;
class QLineEdit;
class QWidget;

namespace userforms {

// GetData of a business with a parameter text. False (after the argument error was shown, when there was one)
// unless the server answered with Result True.
bool getData(AppContext* context, const QString& business, const ParamText& params, rpc::Value& reply);
// UpdateTable ("ResultDataset=0" added): true when the server accepted it.
bool updateTable(AppContext* context, ParamText params, const QString& business);
// Dataset<n> of a reply; an empty table when it has none.
rpc::Table resultTable(const rpc::Value& reply, int n);

// Only Backspace, the digits and the ASCII letters may be typed; anything else is dropped with the system beep.
// A validator on the edit keeps pasted text to the same characters.
class AlphaNumericKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit AlphaNumericKeyFilter(QObject* parent = nullptr) : QObject(parent) {}
    // Installs the filter and the validator on the edit.
    void attach(QLineEdit* edit);
    void attachKeysOnly(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The staff member chosen in the staff picker.
struct StaffChoice {
    QString FSelid;
    QString FselName;
};
// Opens the company's staff picker modally; nullopt when nothing was chosen. The company administration
// installs the real picker; without one the staff field cannot be filled.
using StaffPicker = std::function<std::optional<StaffChoice>(AppContext*, QWidget* parent)>;
void setStaffPicker(StaffPicker picker);
const StaffPicker& staffPicker();

// The session's copy of the password (used by the silent re-logins) and of the default input method.
void storeSessionPassword(AppContext* context, const QString& password);
void storeSessionImeName(AppContext* context, const QString& imeName);
QString sessionPassword(AppContext* context);
QString sessionImeName(AppContext* context);
QString sessionUserGuid(AppContext* context);
QString sessionCorpGuid(AppContext* context);

}  // namespace userforms
