#pragma once
// What the conversation pages use of the chat's tool windows and of the clock, in one replaceable place: the
// screenshot tool, the picture viewer, the user card, the desktop's programs and the time. The program uses the real
// ones; a test puts its own in to see what the pages hand over.

#include "chat/ChatTools.h"

#include <QDateTime>
#include <QImage>
#include <QStringList>

#include <functional>

class QWidget;

namespace chatpages {

// Starts the first of the programs (names looked up in the search path) that is installed, detached from this
// process; false when none of them is installed or it would not start.
bool startFirstInstalled(const QStringList& programs);

struct PageTools {
    std::function<QImage(QWidget* owner, ui::UiServices& services)> takeScreenshot = &chat::takeScreenshot;
    std::function<void(QWidget* owner, ui::UiServices& services, const QImage& picture, const QString& fileName)>
        showPicture = &chat::showPicture;
    std::function<void(QWidget* owner, const chat::UserCardData& card)> showUserCard = &chat::showUserCard;
    std::function<bool(const QStringList& programs)> startProgram = &startFirstInstalled;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

// The tools in use (the real ones until a test replaces them).
PageTools& tools();

}  // namespace chatpages
