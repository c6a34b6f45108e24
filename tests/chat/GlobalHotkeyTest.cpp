// The chat's hotkey settings as X11 grabs: the modifier mask and key symbol of a combination, and the
// combinations the layer leaves to the in-program shortcut.

#include "chat/GlobalHotkey.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

TEST(ChatGlobalHotkey, CombinationsAsX11Grabs)
{
    struct Case {
        const char* keys;
        bool grabbable;
        quint16 modifiers;
        quint32 keysym;
    };
    // Shift 1, Control 4, Alt (Mod1) 8, Meta (Mod4) 64; key symbols of letters and digits are their lower-case codes.
    const Case cases[] = {
        {"Ctrl+Q", true, 4, 'q'},        {"Ctrl+Alt+S", true, 4 | 8, 's'}, {"Ctrl+Shift+7", true, 4 | 1, '7'},
        {"Meta+Alt+Z", true, 64 | 8, 'z'}, {"Q", false, 0, 0},            {"Ctrl+F5", false, 0, 0},
        {"Ctrl+Q, Ctrl+W", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        quint16 modifiers = 0;
        quint32 keysym = 0;
        ASSERT_EQ(chat::GlobalHotkey::toX11(QKeySequence(QString::fromLatin1(c.keys)), modifiers, keysym), c.grabbable);
        if (c.grabbable) {
            EXPECT_EQ(modifiers, c.modifiers);
            EXPECT_EQ(keysym, c.keysym);
        }
    }
    // Without X11 (the offscreen platform of the tests) nothing is grabbed: the owner keeps its shortcut. On an X
    // server the combination is grabbed on the root window.
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    EXPECT_EQ(chat::GlobalHotkey(QKeySequence(QStringLiteral("Ctrl+Q"))).grabbed(), x11);
}
