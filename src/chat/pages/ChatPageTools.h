#pragma once
// What the conversation pages use of the chat's tool windows and of the clock, in one replaceable place: the
// screenshot tool, the picture viewer, the user card and the time. The program uses the real
// ones; a test puts its own in to see what the pages hand over.

#include "chat/ChatTools.h"

#include <QDateTime>
#include <QImage>

#include <functional>

class QWidget;

namespace chatpages {

struct PageTools {
    std::function<QImage(QWidget* owner)> takeScreenshot = &chat::takeScreenshot;
    std::function<void(QWidget* owner, const QImage& picture, const QString& fileName)> showPicture =
        &chat::showPicture;
    std::function<void(QWidget* owner, const chat::UserCardData& card)> showUserCard = &chat::showUserCard;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

// The tools in use (the real ones until a test replaces them).
PageTools& tools();

}  // namespace chatpages
