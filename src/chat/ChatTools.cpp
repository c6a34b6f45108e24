#include "chat/ChatTools.h"

#include "chat/tools/kqChat.CutPicFrmRZ.h"
#include "chat/tools/kqChat.ShowPic.h"
#include "chat/tools/kqChat.ShowUserInfo.h"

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

QImage takeScreenshot(QWidget* owner)
{
    tools::TfrmCutPicRZ tool(ownerWindow(owner));
    return tool.SnapScreen() ? tool.SnapPicStream() : QImage();
}

void showPicture(QWidget* owner, const QImage& picture, const QString& fileName)
{
    // A viewer that belongs to another window is replaced, so it never outlives the window it was opened over.
    if (frmKqShowPIC && frmKqShowPIC->parentWidget() != ownerWindow(owner))
        delete frmKqShowPIC.data();
    if (!frmKqShowPIC)
        frmKqShowPIC = new tools::TfrmKqShowPIC(ownerWindow(owner));
    frmKqShowPIC->ShowPic(picture, fileName);
}

void showUserCard(QWidget* owner, const UserCardData& card)
{
    if (frmShowUserInfo && frmShowUserInfo->parentWidget() != ownerWindow(owner))
        delete frmShowUserInfo.data();
    if (!frmShowUserInfo)
        frmShowUserInfo = new tools::TfrmShowUserInfo(ownerWindow(owner));
    frmShowUserInfo->setCard(card);
    frmShowUserInfo->show();
    frmShowUserInfo->raise();
}

}  // namespace chat
