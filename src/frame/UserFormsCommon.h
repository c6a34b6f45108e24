#pragma once
// What the login-user and rights forms share: the remote calls through the session, the key filter of account
// names and passwords, and the session fields a password or input-method change updates.

#include "platform/core/ParamText.h"
#include "platform/core/RpcValue.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

struct AppContext;
class MemTable;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace ui {
class UiServices;
}

namespace userforms {

// Only Backspace, the digits and the ASCII letters may be typed; anything else is dropped with the system beep.
// A validator on the edit keeps pasted text to the same characters.
class AlphaNumericKeyFilter : public QObject {
    Q_OBJECT
public:
    AlphaNumericKeyFilter(ui::UiServices& services, QObject* parent) : QObject(parent), m_services(services) {}
    // Installs the filter and the validator on the edit.
    void attach(QLineEdit* edit);
    void attachKeysOnly(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::UiServices& m_services;
};

// A password field named `name`: its characters hidden, an account password's length at most, letters and digits
// only.
QLineEdit* passwordEdit(QWidget* parent, const QString& name, AlphaNumericKeyFilter& keys);

// A note in grey (or `color`) that wraps its words.
QLabel* noteLabel(const QString& text, QWidget* parent, const QColor& color = QColor(0x80, 0x80, 0x80));
// The dialog's "保存" (with its icon) and "取消" buttons, named btnSave and btnCancel; neither is a default button.
void makeSaveCancel(QWidget* dialog, QPushButton*& save, QPushButton*& cancel);

// The session's copy of the password (used by the silent re-logins) and of the default input method.
void storeSessionPassword(AppContext& context, const QString& password);
void storeSessionImeName(AppContext& context, const QString& imeName);
QString sessionPassword(AppContext& context);
QString sessionImeName(AppContext& context);
QString sessionUserGuid(AppContext& context);
QString sessionCorpGuid(AppContext& context);

}  // namespace userforms
