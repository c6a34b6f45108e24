#pragma once
// The error raised by the session's remote functions when their arguments are unusable, before anything is sent.
// It carries the text the user is shown. Forms do not catch it themselves: they call the answering forms of those
// functions (BusinessCall.h), which carry the text in the reply, or run the call through `catchRemoteError`.

#include <QString>

#include <exception>
#include <utility>

class QWidget;
namespace ui {
class UiServices;
}

namespace remote {

class RemoteError : public std::exception {
public:
    explicit RemoteError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Shows the text of an argument error the way the program shows any uncaught error: an error box with the
// application's title.
void showRemoteError(const RemoteError& error, ui::UiServices& services, QWidget* parent = nullptr);
// The same for the text of a call that answered BadArguments.
void showRemoteError(const QString& text, ui::UiServices& services, QWidget* parent = nullptr);

// Runs `body`; a RemoteError it raises is shown to the user. Returns true when `body` ran through.
template <typename Body>
bool catchRemoteError(Body&& body, ui::UiServices& services, QWidget* parent = nullptr)
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const RemoteError& error) {
        showRemoteError(error, services, parent);
        return false;
    }
}

}  // namespace remote
