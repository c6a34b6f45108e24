/*
 * Both overloads end in one `showMessage` call with the error icon and a single OK button. The
 * `RemoteError` form only forwards its message.
 */
#include "remote/RemoteError.h"

#include "platform/widgets/UiServices.h"

namespace remote {

void showRemoteError(const RemoteError& error, ui::UiServices& services, QWidget* parent)
{
    showRemoteError(error.message(), services, parent);
}

void showRemoteError(const QString& text, ui::UiServices& services, QWidget* parent)
{
    services.showMessage(parent, ui::Message{text, QString(), ui::Icon::Error, ui::Ok, ui::NoButton});
}

}  // namespace remote
