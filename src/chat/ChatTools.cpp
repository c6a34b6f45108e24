#include "chat/ChatTools.h"

#include "chat/tools/kqChat.CutPicFrmRZ.h"
#include "chat/tools/kqChat.ShowPic.h"
#include "chat/tools/kqChat.ShowUserInfo.h"
#include "platform/widgets/WindowPlacement.h"

#include <QCursor>
#include <QPointer>

namespace chat {

namespace {
// One viewer and one card at a time; each frees itself when closed, which clears these.
QPointer<tools::TfrmKqShowPIC> frmKqShowPIC;
QPointer<tools::TfrmShowUserInfo> frmShowUserInfo;

QWidget* ownerWindow(QWidget* owner)
{
    return owner ? owner->window() : nullptr;
}
}  // namespace

QImage takeScreenshot(QWidget* owner, ui::UiServices& services)
{
    tools::TfrmCutPicRZ tool(services, ownerWindow(owner));
    return tool.SnapScreen() ? tool.SnapPicStream() : QImage();
}

void showPicture(QWidget* owner, ui::UiServices& services, const QImage& picture, const QString& fileName)
{
    // A viewer that belongs to another window is replaced, so it never outlives the window it was opened over.
    if (frmKqShowPIC && frmKqShowPIC->parentWidget() != ownerWindow(owner))
        delete frmKqShowPIC.data();
    if (!frmKqShowPIC)
        frmKqShowPIC = new tools::TfrmKqShowPIC(services, ownerWindow(owner));
    frmKqShowPIC->ShowPic(picture, fileName);
}

void showUserCard(QWidget* owner, const UserCardData& card)
{
    if (frmShowUserInfo && frmShowUserInfo->parentWidget() != ownerWindow(owner))
        delete frmShowUserInfo.data();
    if (!frmShowUserInfo)
        frmShowUserInfo = new tools::TfrmShowUserInfo(ownerWindow(owner));
    frmShowUserInfo->setCard(card);
    // Beside what was clicked: at the pointer when it is over the owner, else at the owner's corner; on screen.
    if (owner) {
        const QPoint cursor = QCursor::pos();
        const QRect ownerRect(owner->mapToGlobal(QPoint()), owner->size());
        ui::moveOnScreen(frmShowUserInfo, ownerRect.contains(cursor) ? cursor + QPoint(12, 12) : ownerRect.topLeft());
    }
    frmShowUserInfo->show();
    frmShowUserInfo->raise();
}

}  // namespace chat
