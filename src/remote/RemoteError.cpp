#include "remote/RemoteError.h"

#include "platform/widgets/UiServices.h"

namespace remote {

void showRemoteError(const RemoteError& error, QWidget* parent)
{
    ui::services().showMessage(parent, ui::Message{error.message(), QString(), ui::Icon::Error, ui::Ok, ui::NoButton});
}

}  // namespace remote
