#pragma once
// Fixed text metrics for layout tests: 7 pixels per character (bold 8), 13-pixel lines.

#include "chat/tabs/TabLayout.h"

namespace tabtest {

class FixedMetrics : public kq::TabTextMeasurer {
public:
    int textWidth(const QString& line, bool bold) const override
    {
        return static_cast<int>(line.size()) * (bold ? 8 : 7);
    }
    int lineHeight(bool) const override { return 13; }
};

inline std::vector<kq::TabLayoutInput> tabsOf(std::initializer_list<const char*> captions)
{
    std::vector<kq::TabLayoutInput> out;
    for (const char* c : captions)
        out.push_back({QString::fromUtf8(c), true, true, -1});
    return out;
}

// The chat window's strip: top tabs, round corners, height 25, shadow and full frame.
inline kq::TabLayoutProps chatProps()
{
    kq::TabLayoutProps p;
    p.Tabstyle = kq::Tkqtabstyle::Tsroundcorners;
    p.Tabheight = 25;
    p.Multiline = true;
    p.Boldcurrenttab = true;
    p.Showclosebuttononactivetab = true;
    p.Showclosebutton = true;
    p.Showmaxwinbutton = true;
    p.Showminwinbutton = true;
    return p;
}

// The conversation's side panel: single row, no full frame (so no shadow).
inline kq::TabLayoutProps sidePanelProps()
{
    kq::TabLayoutProps p;
    p.Tabstyle = kq::Tkqtabstyle::Tsroundcorners;
    p.Tabheight = 25;
    p.Boldcurrenttab = true;
    p.Showfullframe = false;
    p.Showshadow = false;
    return p;
}

}  // namespace tabtest
