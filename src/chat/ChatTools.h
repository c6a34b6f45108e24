#pragma once
// The chat's small tool windows, reached by the conversation pages and the history window through these functions
// so that neither needs the other's classes: the screenshot tool, the picture viewer and the user card.

#include <QImage>
#include <QString>

class QWidget;
namespace ui {
class UiServices;
}

namespace chat {

// The screenshot tool over the whole desktop: the user selects a rectangle, may annotate it, and accepts it. The
// accepted picture; a null image when the user cancelled or saved the selection to a file instead.
QImage takeScreenshot(QWidget* owner, ui::UiServices& services);

// The picture viewer ("图片显示"), owned by `owner` and freed when closed. `fileName` proposes the name when the
// picture is saved (only its file-name part is used; empty proposes a time-stamped name).
void showPicture(QWidget* owner, ui::UiServices& services, const QImage& picture, const QString& fileName = {});

// What the user card shows of a chat member (the answer of "HWX_GetUserInfo").
struct UserCardData {
    QString DocNum;     // the company account
    QString Name;       // the company name
    QString showname;   // the nickname
    QString Mobile1;    // telephone
    QString Telephone;  // fax
    QString Address;
    QString signature;
};

// The user card of a chat member, owned by `owner` and freed when closed.
void showUserCard(QWidget* owner, const UserCardData& card);

}  // namespace chat
