/*
 * Shared pieces of the user forms: a key filter that lets only ASCII letters and digits through
 * and beeps on anything else, factories for password edits, note labels and the save and cancel
 * pair, and accessors that read and write the session's password, input method, user and company
 * ids through the context's remote access.
 */
#include "frame/UserFormsCommon.h"

#include "platform/core/AccountRules.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/PasswordField.h"
#include "platform/widgets/TypedKeys.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/RemoteError.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace userforms {

namespace {

TdmRemoteAccess* remoteOf(AppContext& context)
{
    // Returns the address of the context's remote access, which a reference can never make null,
    // so the null checks in the callers below always pass.
    return &context.remote();
}

}  // namespace

// ---- Key filter ---------------------------------------------------------------------------------------------------

void AlphaNumericKeyFilter::attach(QLineEdit* edit)
{
    // The validator also rejects pasted text with other characters, which the key filter alone
    // would not catch.
    static const QRegularExpression allowed(QStringLiteral("[A-Za-z0-9]*"));
    edit->setValidator(new QRegularExpressionValidator(allowed, edit));
    attachKeysOnly(edit);
}

void AlphaNumericKeyFilter::attachKeysOnly(QWidget* widget)
{
    widget->installEventFilter(this);
}

bool AlphaNumericKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Anything but a key press passes to the default handling.
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys that ui::typesCharacter reports as typing nothing pass untouched.
    if (!ui::typesCharacter(*key))
        return QObject::eventFilter(watched, event);
    const QString text = key->text();
    bool ok = true;
    // Every character of the key text must be an ASCII letter or digit; one other character, e.g.
    // a space or a Chinese character, rejects the whole key.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        ok = ok && ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'));
    }
    if (ok)
        return QObject::eventFilter(watched, event);
    // Returning true swallows the key, so the edit never sees it.
    m_services.beep();
    return true;
}

// ---- Widgets ----------------------------------------------------------------------------------------------------

QLineEdit* passwordEdit(QWidget* parent, const QString& name, AlphaNumericKeyFilter& keys)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    ui::makePasswordField(edit);
    // The limit matches the account rules' longest password.
    edit->setMaxLength(accounts::kMaxPasswordLength);
    keys.attach(edit);
    return edit;
}

QLabel* noteLabel(const QString& text, QWidget* parent, const QColor& color)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

void makeSaveCancel(QWidget* dialog, QPushButton*& save, QPushButton*& cancel)
{
    save = new QPushButton(ui::glyphIcon(ui::Glyph::Save), QStringLiteral("保存"), dialog);
    save->setObjectName(QStringLiteral("btnSave"));
    // Neither button is auto-default, so Enter in an edit presses neither.
    save->setAutoDefault(false);
    cancel = new QPushButton(QStringLiteral("取消"), dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
}

// ---- Session fields -----------------------------------------------------------------------------------------------

void storeSessionPassword(AppContext& context, const QString& password)
{
    if (TdmRemoteAccess* remote = remoteOf(context))
        remote->setUserPw(password);
}

void storeSessionImeName(AppContext& context, const QString& imeName)
{
    if (TdmRemoteAccess* remote = remoteOf(context))
        remote->setDefImeName(imeName);
}

// A field of the session; empty without a session.
template <typename Field>
QString sessionField(AppContext& context, Field field)
{
    const TdmRemoteAccess* remote = remoteOf(context);
    // Calls the given member getter on the remote access; the null branch yields an empty text.
    return remote ? (remote->*field)() : QString();
}

QString sessionPassword(AppContext& context) { return sessionField(context, &TdmRemoteAccess::UserPw); }
QString sessionImeName(AppContext& context) { return sessionField(context, &TdmRemoteAccess::DefImeName); }
QString sessionUserGuid(AppContext& context) { return sessionField(context, &TdmRemoteAccess::UserGUID); }
QString sessionCorpGuid(AppContext& context) { return sessionField(context, &TdmRemoteAccess::CorpGUID); }

}  // namespace userforms
