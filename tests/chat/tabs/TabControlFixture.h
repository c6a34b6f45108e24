/*
 * Wraps the custom tab control for the tests, counting each Movetab and Removeactivetab call and
 * applying both to the control's tab list. TestTabs adds tabs by caption and reaches tabs and
 * their rectangles by index. The free functions set up the chat-strip and side-panel
 * configurations used by the screenshots. settle runs pending events before the state is checked.
 */
#pragma once
// A tab control as the page control will use it: moving a tab and closing the current tab act on the tab list.

#include "chat/tabs/kqPanelGrid.Tabs.h"
#include "chat/tabs/TabPaintRules.h"
#include "chat/tabs/TabStripChildren.h"
#include "platform/widgets/Colors.h"

#include <QApplication>
#include <QTest>

namespace tabtest {

class TestTabs : public kq::Tkqcustomtabcontrol {
public:
    using Tkqcustomtabcontrol::Tkqcustomtabcontrol;
    // Each index passed to Movetab, in call order.
    std::vector<int> moves;
    int removals = 0;

    void addTabs(std::initializer_list<const char*> captions)
    {
        for (const char* c : captions) {
            kq::Tkqtabdata t;
            t.Caption = QString::fromUtf8(c);
            Tabdatalist().Add(t);
        }
        // The tabs are invalidated once, after all the captions are in.
        Invalidatetabs();
    }
    kq::Tkqtabdata& tab(int i) { return *Tabdatalist().Getitem(i); }
    QPoint tabCenter(int i) { return Gettabrect(i).center(); }

protected:
    void Movetab(int newindex) override
    {
        moves.push_back(newindex);
        // The current index is read before the move, as the source of the move and of the
        // order-change notice sent last.
        const int from = Tabindex();
        Tabdatalist().Move(from, newindex);
        Invalidatetabs();
        setTabindex(newindex);
        Dotaborderchange(from, newindex);
    }
    void Removeactivetab() override
    {
        ++removals;
        const int i = Tabindex();
        Tabdatalist().Delete(i);
        Invalidatetabs();
        // The previous tab becomes current, or the first tab when the first one was removed.
        setTabindex(i > 0 ? i - 1 : 0);
    }
};

inline QFont tabFont()
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPointSize(9);
    return f;
}

// The chat window's conversation strip.
inline void configureChat(kq::Tkqcustomtabcontrol& c)
{
    c.setFont(tabFont());
    c.setTabstyle(kq::Tkqtabstyle::Tsroundcorners);
    c.setUsecoloredtabs(true);
    c.setUsegradients(false);
    c.setBoldcurrenttab(true);
    c.setTabheight(25);
    c.setMultiline(true);
    c.setAllowtabdragging(true);
    c.setShowclosebuttononactivetab(true);
    c.setShowclosebutton(true);
    c.setShowmaxwinbutton(true);
    c.setShowminwinbutton(true);
    c.setBackgroundcolor(ui::bgrColor(15314812));
    c.setEndcolor(ui::bgrColor(16577257));
    c.setColor(ui::bgrColor(16577257));
}

// The side panel of a conversation.
inline void configureSidePanel(kq::Tkqcustomtabcontrol& c)
{
    const QColor end = ui::bgrColor(16577257);
    c.setFont(tabFont());
    c.setTabstyle(kq::Tkqtabstyle::Tsroundcorners);
    c.setUsecoloredtabs(true);
    c.setUsegradients(false);
    c.setBoldcurrenttab(true);
    c.setTabheight(25);
    c.setShowfullframe(false);
    c.setLockmove(true);
    c.setColor(end);
    c.setBackgroundcolor(end);
    c.setEndcolor(end);
}

inline void settle()
{
    // A second pass handles events posted while the first one ran.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

}  // namespace tabtest
