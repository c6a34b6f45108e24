#include "chat/ChatTools.h"

// Placeholders until the tool windows exist: nothing to show, nothing taken.
namespace chat {

QImage takeScreenshot(QWidget*)
{
    return {};
}

void showPicture(QWidget*, const QImage&, const QString&) {}

void showUserCard(QWidget*, const UserCardData&) {}

}  // namespace chat
