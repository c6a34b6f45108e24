// Pure decisions of painting and the small strip parts: colour arithmetic, tab fills, text colours and bars,
// gradients, accelerators, button faces, card frame lines, the tab menu, the tab list and the region cache.

#include "chat/tabs/TabPaintRules.h"
#include "chat/tabs/TabStripChildren.h"
#include "platform/widgets/Colors.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace kq;

// For a grey, lightening or darkening by 20 moves every channel by 20. Adjusting by zero,
// lightening white and darkening black all return the colour unchanged.
TEST(TabColours, LuminanceArithmetic)
{
    const QColor grey(128, 128, 128);
    EXPECT_EQ(Adjusted(grey, 0), grey);
    EXPECT_EQ(Lighter(QColor(Qt::white), 20), QColor(Qt::white));
    EXPECT_EQ(Darker(QColor(Qt::black), 20), QColor(Qt::black));
    EXPECT_EQ(Lighter(grey, 20), QColor(148, 148, 148));
    EXPECT_EQ(Adjusted(grey, -20), QColor(108, 108, 108));
    // The channels are clamped: 250 + 20 gives 255, not a wrapped value.
    EXPECT_EQ(Lighter(QColor(250, 250, 250), 20), QColor(255, 255, 255)) << "clamped at 255";
    // For a coloured value the check is on HSL lightness rather than on channels, so Lighter must
    // raise lightness by exactly the step.
    EXPECT_EQ(Lighter(QColor(124, 175, 233), 20).lightness(), QColor(124, 175, 233).lightness() + 20);
}

TEST(TabColours, CloseToWhite)
{
    struct Row {
        QColor c;
        bool expected;
    };
    // Greys pass down to 200 and fail at 190. Of the two pale tints, the pinkish one passes and
    // the bluish one fails, so the tint as well as the brightness decides the result.
    const Row rows[] = {{QColor(255, 255, 255), true},  {QColor(240, 240, 240), true},
                        {QColor(255, 220, 220), true},  {QColor(200, 200, 200), true},
                        {QColor(190, 190, 190), false}, {QColor(220, 230, 255), false},
                        {QColor(128, 128, 128), false}};
    for (const Row& r : rows)
        EXPECT_EQ(closeToWhite(r.c), r.expected) << r.c.name().toStdString();
}

TEST(TabColours, ChatColoursAreBlueGreenRed)
{
    // The integers are read with red in the low byte and blue in the high byte.
    EXPECT_EQ(ui::bgrColor(15314812), QColor(124, 175, 233));
    EXPECT_EQ(ui::bgrColor(16577257), QColor(233, 242, 252));
    // Pins the fixed marker colour that tabFill uses when Msghint is set.
    EXPECT_EQ(messageHintColor(), QColor(250, 205, 131));
}

namespace {
// ControlColor gets a value that no other rule produces, so only the plain current tab can match
// it.
TabFillInput fillBase()
{
    TabFillInput in;
    in.Usecoloredtabs = true;
    in.Tabcolor = QColor(100, 150, 200);
    in.ControlColor = QColor(1, 2, 3);
    in.Usegradients = false;
    return in;
}
}  // namespace

TEST(TabPaint, TabFill)
{
    auto in = fillBase();
    TabFill f = tabFill(in);
    EXPECT_FALSE(f.Gradient);
    EXPECT_EQ(f.Solid, Lighter(in.Tabcolor, 20)) << "unselected coloured tab: its colour lightened";
    EXPECT_EQ(f.Edge, Darker(in.Tabcolor, 40));

    // Msghint replaces the fill with the marker colour, but only on a non-current tab and only
    // without gradients, as the next cases show.
    in.Msghint = true;
    EXPECT_EQ(tabFill(in).Solid, messageHintColor());
    in.Current = true;
    EXPECT_EQ(tabFill(in).Solid, in.Tabcolor) << "the current tab never shows the marker";
    in.Current = false;
    in.Usegradients = true;
    f = tabFill(in);
    EXPECT_TRUE(f.Gradient) << "with gradients the marker does not show";
    EXPECT_EQ(f.Face, Lighter(in.Tabcolor, 20));

    in = fillBase();
    // A near-white tab colour gets the system button face as its edge instead of the darkened tab
    // colour.
    in.Tabcolor = QColor(245, 245, 245);
    EXPECT_EQ(tabFill(in).Edge, syscolor::btnFace()) << "a face close to white gets the button-face edge";

    in = fillBase();
    // A hot tab without a hot-track source darkens the normal edge by a further 30. With the
    // property source, the edge is Hottrackcolor itself and the fill is that colour lightened by
    // 60; the complement type swaps the edge for its Complement.
    in.Hot = true;
    EXPECT_EQ(tabFill(in).Edge, Darker(Darker(in.Tabcolor, 40), 30));
    in.Hottrackcolorsource = Tkqtabhottrackcolorsource::Htcshottrackcolorprop;
    in.Hottrackcolor = QColor(240, 155, 20);
    f = tabFill(in);
    EXPECT_EQ(f.Edge, in.Hottrackcolor);
    EXPECT_EQ(f.Solid, Lighter(in.Hottrackcolor, 60));
    in.Hottrackcolortype = TkqHotTrackColorType::htctComplement;
    f = tabFill(in);
    EXPECT_EQ(f.Edge, Complement(in.Hottrackcolor));
    // Pins the exact lightness of the complement, so a change in how Complement is computed fails
    // here.
    EXPECT_EQ(f.Edge.lightness(), 149);

    in = fillBase();
    // Without coloured tabs Tabcolor is ignored: the current tab takes ControlColor and the others
    // take Tabcolors.Unselected.
    in.Usecoloredtabs = false;
    in.Current = true;
    EXPECT_EQ(tabFill(in).Solid, in.ControlColor) << "plain tabs: the current one takes the control's colour";
    in.Current = false;
    EXPECT_EQ(tabFill(in).Solid, in.Tabcolors.Unselected);
}

TEST(TabPaint, TextColourAndBars)
{
    // The three text colours are distinct, so each assertion shows which slot was chosen.
    TextColorInput in;
    in.Hottrackcolor = QColor(240, 155, 20);
    in.Tabcolor = QColor(100, 150, 200);
    in.Textcolors.Selected = QColor(1, 1, 1);
    in.Textcolors.Unselected = QColor(2, 2, 2);
    in.Textcolors.Disabled = QColor(3, 3, 3);

    TextColorChoice c = tabTextColor(in);
    EXPECT_EQ(c.Style, Tkqtextstyle::Tsunselected);
    EXPECT_EQ(c.Color, QColor(2, 2, 2));

    in.Current = true;
    in.Hottrackstyle = Tkqtabhottrackstyle::Htstabbar;
    c = tabTextColor(in);
    EXPECT_EQ(c.Style, Tkqtextstyle::Tsselected);
    EXPECT_EQ(c.Bar, TabEdgeBar::Highlight);

    in.Hot = true;  // a hot current tab: hot text colour, hot bar instead of the highlight bar
    c = tabTextColor(in);
    EXPECT_EQ(c.Style, Tkqtextstyle::Tshottrack);
    EXPECT_EQ(c.Bar, TabEdgeBar::Hot);
    EXPECT_EQ(c.BarColor, Darker(in.Tabcolor, 40));
    // Under the tab style no bar is drawn and the hot current tab's text uses the selected colour.
    // Under the text style the text takes Hottrackcolor.
    in.Hottrackstyle = Tkqtabhottrackstyle::Htstab;
    c = tabTextColor(in);
    EXPECT_EQ(c.Bar, TabEdgeBar::None);
    EXPECT_EQ(c.Color, QColor(1, 1, 1));
    in.Hottrackstyle = Tkqtabhottrackstyle::Htstext;
    EXPECT_EQ(tabTextColor(in).Color, in.Hottrackcolor);

    // Disabled wins: both the style and the colour come from the disabled slot.
    in.Enabled = false;
    in.Current = false;
    c = tabTextColor(in);
    EXPECT_EQ(c.Style, Tkqtextstyle::Tsdisabled);
    EXPECT_EQ(c.Color, QColor(3, 3, 3));
}

TEST(TabPaint, GradientLines)
{
    const QColor a(124, 175, 233), b(233, 242, 252);
    EXPECT_EQ(gradientLineColor(a, b, 0, 780), a);
    EXPECT_EQ(gradientLineColor(a, b, 780, 780), b);
    EXPECT_EQ(gradientLineColor(a, b, 5, 0), a) << "zero width: no division";
    // Worked case: halfway between 0 and (1, 3, 5) the channels are 0.5, 1.5 and 2.5, which round
    // to even as 0, 2 and 2.
    EXPECT_EQ(gradientLineColor(QColor(0, 0, 0), QColor(1, 3, 5), 1, 2), QColor(0, 2, 2)) << "halves round to even";

    // The magenta fill makes any pixel the gradient leaves unpainted fail the comparisons.
    QImage img(40, 60, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    {
        QPainter p(&img);
        Paintgradientbackground(p, img.size(), a, b, TGradientPosition::gpTopToBottom, 0);
    }
    EXPECT_EQ(img.pixelColor(10, 0), a);
    EXPECT_EQ(img.pixelColor(10, 25), b) << "the band ends at line 25 with the end colour";
    EXPECT_EQ(img.pixelColor(10, 59), b) << "below the band: the last colour, not left unpainted";
    {
        QPainter p(&img);
        // With equal ends painted left to right, the bottom-right pixel shows that the whole image
        // is covered.
        Paintgradientbackground(p, img.size(), a, a, TGradientPosition::gpLeftToRight, 0);
    }
    EXPECT_EQ(img.pixelColor(39, 59), a);
}

TEST(TabPaint, Accelerators)
{
    // The letter after a single ampersand comes back lowercased. A doubled ampersand is a literal
    // one, so in "&&&Xy" the third ampersand marks X. A trailing ampersand has no letter to mark.
    EXPECT_EQ(mnemonicChar(QStringLiteral("&File")), QLatin1Char('f'));
    EXPECT_TRUE(mnemonicChar(QStringLiteral("A&&B")).isNull());
    EXPECT_EQ(mnemonicChar(QStringLiteral("&&&Xy")), QLatin1Char('x'));
    EXPECT_TRUE(mnemonicChar(QStringLiteral("trailing&")).isNull());
}

TEST(TabPaint, StripButtonFaces)
{
    const QColor base(200, 200, 200);
    // With both leading flags set the face is a gradient, from the base lightened by 20 to the
    // base darkened by 20.
    ButtonFace f = stripButtonFace(base, clDefault(), true, true, false, false);
    EXPECT_TRUE(f.Gradient);
    EXPECT_EQ(f.Light, Lighter(base, 20));
    EXPECT_EQ(f.Dark, Darker(base, 20));
    f = stripButtonFace(base, clDefault(), true, true, true, true);
    EXPECT_EQ(f.Light, Darker(Lighter(base, 20), 30)) << "down wins over hover";
    // With only the first trailing flag set, the dark end is lightened by 30.
    f = stripButtonFace(base, clDefault(), true, true, true, false);
    EXPECT_EQ(f.Dark, Lighter(Darker(base, 20), 30));
    // With the first flag cleared the face is a plain fill, the base lightened by 30.
    f = stripButtonFace(base, clDefault(), false, true, true, false);
    EXPECT_EQ(f.Fill, Lighter(base, 30));
    // With the second flag cleared the fill comes from the system button shadow instead of the
    // base; a non-default second colour is used as the fill unchanged.
    f = stripButtonFace(base, clDefault(), true, false, true, true);
    EXPECT_EQ(f.Fill, Lighter(syscolor::btnShadow(), 30));
    f = stripButtonFace(base, QColor(9, 9, 9), true, false, false, false);
    EXPECT_EQ(f.Fill, QColor(9, 9, 9));
}

TEST(TabPaint, WindowGlyphs)
{
    // Each glyph is drawn on a white 23 by 23 image, so a black pixel means the glyph covers it.
    auto paint = [](WindowButtonType type) {
        QImage img(23, 23, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        drawWindowGlyph(p, img.rect(), type);
        return img;
    };
    const QImage minimise = paint(WindowButtonType::Minimise);
    EXPECT_EQ(minimise.pixelColor(11, 18), QColor(Qt::black)) << "minimise: one line at B - 5";
    EXPECT_EQ(minimise.pixelColor(11, 10), QColor(Qt::white));
    EXPECT_EQ(minimise.pixelColor(5, 5), QColor(Qt::white));
    // Maximise draws an outline: black on its left and top edges, white in the centre.
    const QImage maximise = paint(WindowButtonType::Maximise);
    EXPECT_EQ(maximise.pixelColor(5, 11), QColor(Qt::black));
    EXPECT_EQ(maximise.pixelColor(11, 5), QColor(Qt::black));
    EXPECT_EQ(maximise.pixelColor(11, 11), QColor(Qt::white));
    const QImage restore = paint(WindowButtonType::Restore);
    EXPECT_EQ(restore.pixelColor(5, 8), QColor(Qt::black)) << "back square";
    EXPECT_EQ(restore.pixelColor(16, 18), QColor(Qt::black)) << "front square";
}

TEST(TabPaint, CardFrameWithShadowAndOpening)
{
    CardFrameInput in;
    // The card spans x 0 to 779 and y 28 to 679, with an opening from x 52 to 106 on its top line.
    in.Card = {0, 28, 779, 679};
    in.Gap = true;
    in.GapFrom = QPoint(52, 28);
    in.GapTo = QPoint(106, 28);
    const auto lines = cardFrameLines(in);
    int shadow30 = 0, shadow15 = 0;
    bool openingLeft = true;
    // Counts the lines by shadow alpha. Any unshadowed line on y 28 that overlaps x 52 to 106
    // means the opening was drawn over.
    for (const FrameLine& l : lines) {
        shadow30 += l.ShadowAlpha == 30;
        shadow15 += l.ShadowAlpha == 15;
        if (l.ShadowAlpha == 0 && l.From.y() == 28 && l.To.y() == 28) {
            const int lo = std::min(l.From.x(), l.To.x()), hi = std::max(l.From.x(), l.To.x());
            if (lo < 106 && hi > 52)
                openingLeft = false;
        }
    }
    EXPECT_EQ(shadow30, 2);
    EXPECT_EQ(shadow15, 2);
    EXPECT_TRUE(openingLeft);
    // The frame's right and bottom sides sit two pixels in, the outer shadow on the last line.
    bool rightAt777 = false, outerShadowAt779 = false;
    for (const FrameLine& l : lines) {
        rightAt777 |= l.ShadowAlpha == 0 && l.From.x() == 777 && l.To.x() == 777;
        outerShadowAt779 |= l.ShadowAlpha == 15 && l.From.x() == 779;
    }
    EXPECT_TRUE(rightAt777);
    EXPECT_TRUE(outerShadowAt779);

    // With shadow, full frame and opening all off, only the tab-side line remains, at y 28 across
    // the whole width.
    in.Showshadow = false;
    in.Showfullframe = false;
    in.Gap = false;
    const auto only = cardFrameLines(in);
    ASSERT_EQ(only.size(), 1u) << "without a full frame only the side along the tabs";
    EXPECT_EQ(only[0].From, QPoint(0, 28));
    EXPECT_EQ(only[0].To, QPoint(779, 28));
}

TEST(TabStripParts, TabListAndMenuEntries)
{
    // The list holds two tabs named Beta, the second one disabled with a disabled image of 7, plus
    // one hidden tab.
    Tkqtabdatalist list;
    auto add = [&](const char* caption, bool visible = true, bool enabled = true) {
        Tkqtabdata t;
        t.Caption = QString::fromUtf8(caption);
        t.Visible = visible;
        t.Enabled = enabled;
        t.Imageindex = 1;
        t.Disabledindex = enabled ? -1 : 7;
        list.Add(t);
    };
    add("Beta");
    add("alpha");
    add("Hidden", false);
    add("Beta", true, false);
    // Moving a tab onto its own index leaves the order unchanged.
    list.Move(2, 2);
    EXPECT_EQ(list.Getitem(2)->Caption, QStringLiteral("Hidden"));
    Tkqtabdata stranger;
    EXPECT_EQ(list.Remove(&stranger), -1);

    // In sorted mode the hidden tab is dropped and "alpha" precedes "Beta", so sorting is not by
    // code point, where 'B' comes before 'a'. Tag holds the tab's list index, the entry whose tag
    // equals the last argument is checked, and a disabled tab gives a disabled entry with its
    // Disabledindex image.
    auto entries = tabMenuEntries(list, true, 3);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Caption, QStringLiteral("alpha"));
    EXPECT_EQ(entries[1].Tag, 0);
    EXPECT_EQ(entries[2].Tag, 3) << "duplicates stay, in tab order";
    EXPECT_TRUE(entries[2].Checked);
    EXPECT_FALSE(entries[2].Enabled);
    EXPECT_EQ(entries[2].Imageindex, 7);
    entries = tabMenuEntries(list, false, 0);
    EXPECT_EQ(entries[0].Caption, QStringLiteral("Beta"));
    EXPECT_EQ(entries[1].Caption, QStringLiteral("alpha"));

    list.Getitem(0)->Msghint = true;
    Tkqtabdatalist copy;
    copy.Assign(list);
    EXPECT_EQ(copy.Count(), 4);
    EXPECT_FALSE(copy.Getitem(0)->Msghint) << "the marker is not part of a copy";
}

TEST(TabStripParts, RegionCache)
{
    // A new cache holds one region, so the second Add evicts the first.
    Tkqtabregioncache cache;
    const EdgeRect a{0, 0, 10, 10}, b{10, 0, 20, 10}, c{20, 0, 30, 10};
    cache.Add(a, QRegion(0, 0, 10, 10));
    cache.Add(b, QRegion(10, 0, 10, 10));
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_EQ(cache.Find(a), nullptr) << "capacity 1 evicts the older region";
    ASSERT_NE(cache.Find(b), nullptr);

    // Zero and negatives other than -1 are refused and the capacity stays at 1.
    EXPECT_FALSE(cache.setCapacity(0));
    EXPECT_FALSE(cache.setCapacity(-2));
    EXPECT_EQ(cache.Capacity(), 1);
    EXPECT_TRUE(cache.setCapacity(3));
    cache.Add(a, QRegion(0, 0, 10, 10));
    cache.Add(c, QRegion(20, 0, 10, 10));
    EXPECT_EQ(cache.Count(), 3);
    EXPECT_TRUE(cache.setCapacity(1));
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_NE(cache.Find(c), nullptr) << "the most recent stays";
    // -1 lifts the limit: ten more adds take the count from 1 to 11.
    EXPECT_TRUE(cache.setCapacity(-1));
    for (int i = 0; i < 10; ++i)
        cache.Add({i, 1, i + 1, 2}, QRegion(i, 1, 1, 1));
    EXPECT_EQ(cache.Count(), 11);
}
