// The looks and commands a card cell carries to its control besides the first kinds: an underlined text, a count
// that sums, a button with a picture, a picture that is not clicked or that plays the link marker, an ink of a list's
// own, and the click and double-click commands, each laid on the control CardLook::build makes of the cell.

#include "controls/panelgrid/kqPanelGrid.Template.h"
#include "forms/cards/BandControls.h"

#include <QObject>

#include <gtest/gtest.h>

using bandcontrols::Cell;
using bandcontrols::Ink;

namespace cardcelllooks {

QFont cardFont()
{
    QFont f;
    f.setPixelSize(cardstyle::fontPixels);
    return f;
}

QPixmap square(const QColor& colour)
{
    QPixmap pm(8, 8);
    pm.fill(colour);
    return pm;
}

}  // namespace cardcelllooks

using namespace cardcelllooks;

// Three labels are built here: a link caption that is underlined and shows a pointer, a bold
// underlined label, and a plain label. textAt keeps the x, y and width it is given but takes its
// height from cardstyle::textHeight, so textAt(10, 5, 60) gives QRect(10, 5, 60, textHeight).
TEST(CardCellLooks, AnUnderlinedTextKeepsItsBoldnessAndItsInk)
{
    const bandcontrols::CardLook look{cardFont()};
    kq::TkqBandTemplate t;
    look.build(t, {
        Cell::caption(bandcontrols::textAt(10, 5, 60), QStringLiteral("订单详情"), QStringLiteral("Details"))
            .in(Ink::Link)
            .underlined()
            .pointer(),
        Cell::label(bandcontrols::textAt(80, 5, 60), QStringLiteral("Car")).bold().underlined(),
        Cell::label(bandcontrols::textAt(150, 5, 60), QStringLiteral("Plain")),
    });
    // Labels come out in the order their cells were listed, so index 0 is the link caption and
    // index 2 is the plain label.
    ASSERT_EQ(t.labels.size(), 3);
    const kq::LabelSpec& details = t.labels[0];
    EXPECT_EQ(details.geometry, QRect(10, 5, 60, cardstyle::textHeight));
    EXPECT_EQ(details.caption, QStringLiteral("订单详情"));
    // Font is checked before it is dereferenced; the ASSERT ends the test there if Font is empty.
    ASSERT_TRUE(details.Font);
    EXPECT_TRUE(details.Font->underline());
    // Underlining does not bring boldness with it: the link caption is underlined but not bold,
    // while the second label keeps both.
    EXPECT_FALSE(details.Font->bold());
    EXPECT_EQ(details.FontColor, cardstyle::linkBlue);
    EXPECT_EQ(details.Cursor, Qt::PointingHandCursor);
    ASSERT_TRUE(t.labels[1].Font);
    EXPECT_TRUE(t.labels[1].Font->underline());
    EXPECT_TRUE(t.labels[1].Font->bold());
    ASSERT_TRUE(t.labels[2].Font);
    EXPECT_FALSE(t.labels[2].Font->underline());
    // A cell given no ink falls back to cardstyle::ink.
    EXPECT_EQ(t.labels[2].FontColor, cardstyle::ink);
}

// A count cell that gets no summing call becomes kqCount with no sub-field. Each summing type is
// passed through unchanged, and the field name given with it lands in sumSubField.
TEST(CardCellLooks, ACountSumsOrCountsTheSubBandsItIsToldTo)
{
    struct Case {
        std::optional<kq::TsumType> type;
        QString field;
        kq::TsumType expectedType;
    };
    // The rows run as follows: no call gives kqCount with an empty field, kqSubsCount with no
    // field keeps the field empty, and both sum types carry "MoneyT" into sumSubField.
    const Case cases[] = {
        {std::nullopt, {}, kq::kqCount},
        {kq::kqSubsCount, {}, kq::kqSubsCount},
        {kq::kqSubsSum, QStringLiteral("MoneyT"), kq::kqSubsSum},
        {kq::kqSum, QStringLiteral("MoneyT"), kq::kqSum},
    };
    for (const Case& c : cases) {
        // Each pass starts from a fresh count cell with the same caption and tag, so the summing
        // call is the only difference between the cases.
        Cell cell = Cell::count(QRect(0, 0, 100, 20), QStringLiteral("合计金额：￥")).tagged(QStringLiteral("Amount"));
        if (c.type)
            cell = cell.summing(*c.type, c.field);
        kq::TkqBandTemplate t;
        bandcontrols::CardLook{cardFont()}.build(t, {cell.in(Ink::Price)});
        ASSERT_EQ(t.labels.size(), 1);
        const kq::LabelSpec& l = t.labels[0];
        // sumUsed is set in every case, including the default one where summing was never called.
        EXPECT_TRUE(l.sumUsed);
        EXPECT_EQ(l.sumType, c.expectedType);
        EXPECT_EQ(l.sumSubField, c.field);
        // A count cell's text goes into FieldCaption, not caption, and its tag goes into
        // tags.ConstUserData1.
        EXPECT_EQ(l.FieldCaption, QStringLiteral("合计金额：￥"));
        EXPECT_EQ(l.tags.ConstUserData1, QStringLiteral("Amount"));
        EXPECT_EQ(l.FontColor, cardstyle::priceRed);
    }
}

// A header puts the colour it is given into the background, Color. Its text ink is always
// cardstyle::headerInk, and a tag added later still reaches ConstUserData1.
TEST(CardCellLooks, AHeadCanCarryATag)
{
    kq::TkqBandTemplate t;
    const Cell head = Cell::header(QRect(0, 30, 200, 24), QStringLiteral("数量"), cardstyle::headerGrey);
    bandcontrols::CardLook{cardFont()}.build(t, {head.tagged(QStringLiteral("Head"))});
    ASSERT_EQ(t.labels.size(), 1);
    EXPECT_EQ(t.labels[0].tags.ConstUserData1, QStringLiteral("Head"));
    EXPECT_EQ(t.labels[0].Color, cardstyle::headerGrey);
    EXPECT_EQ(t.labels[0].FontColor, cardstyle::headerInk);
}

// A picture button keeps an empty caption and carries the pixmap in Glyph, its name in
// ConstUserData1 and cardstyle::accent as its ink. The text button beside it keeps a null Glyph.
// buttonAt takes its height from cardstyle::buttonHeight.
TEST(CardCellLooks, APictureButtonShowsItsPictureInsteadOfACaption)
{
    const QPixmap glyph = square(Qt::darkYellow);
    kq::TkqBandTemplate t;
    bandcontrols::CardLook{cardFont()}.build(t, {
        Cell::pictureButton(bandcontrols::buttonAt(800, 62, 66), glyph, QStringLiteral("Pay")),
        Cell::button(bandcontrols::buttonAt(28, 62, 70), QStringLiteral("解决方案"), QStringLiteral("Solution")),
    });
    ASSERT_EQ(t.buttons.size(), 2);
    EXPECT_EQ(t.buttons[0].geometry, QRect(800, 62, 66, cardstyle::buttonHeight));
    EXPECT_TRUE(t.buttons[0].caption.isEmpty());
    // Equal cache keys show that Glyph shares the data of the square pixmap rather than a redrawn
    // copy.
    EXPECT_EQ(t.buttons[0].Glyph.cacheKey(), glyph.cacheKey());
    EXPECT_EQ(t.buttons[0].tags.ConstUserData1, QStringLiteral("Pay"));
    EXPECT_EQ(t.buttons[0].FontColor, cardstyle::accent);
    EXPECT_TRUE(t.buttons[1].Glyph.isNull());
    EXPECT_EQ(t.buttons[1].caption, QStringLiteral("解决方案"));
}

// An image gets a pointing hand by default. arrow() keeps the arrow cursor instead, and animated()
// sets UserGif while keeping the pointing hand. iconAt makes a square of cardstyle::iconSize at
// the given corner.
TEST(CardCellLooks, APictureIsClickedUnlessItKeepsTheArrowAndOnlyAMarkerPlays)
{
    kq::TkqBandTemplate t;
    bandcontrols::CardLook{cardFont()}.build(t, {
        Cell::image(bandcontrols::iconAt(800, 12), QStringLiteral("OrderImg")),
        Cell::image(bandcontrols::iconAt(820, 12), QStringLiteral("Abnormal")).arrow(),
        Cell::image(QRect(934, 7, 26, 26), QStringLiteral("ChatGif")).animated(),
    });
    ASSERT_EQ(t.images.size(), 3);
    EXPECT_EQ(t.images[0].geometry, QRect(800, 12, cardstyle::iconSize, cardstyle::iconSize));
    EXPECT_EQ(t.images[0].Cursor, Qt::PointingHandCursor);
    EXPECT_FALSE(t.images[0].UserGif);
    EXPECT_EQ(t.images[1].Cursor, Qt::ArrowCursor);
    EXPECT_FALSE(t.images[1].UserGif);
    EXPECT_EQ(t.images[2].Cursor, Qt::PointingHandCursor);
    EXPECT_TRUE(t.images[2].UserGif);
}

// coloured() sets FontColor directly, while a named ink maps to a style constant, here
// Ink::Warning to warningRed. wrapped() turns on WordWrap.
TEST(CardCellLooks, AListsOwnInkStandsOverTheNamedOne)
{
    const QColor grey(110, 118, 130);
    kq::TkqBandTemplate t;
    bandcontrols::CardLook{cardFont()}.build(t, {
        Cell::label(QRect(390, 5, 210, 40), QStringLiteral("Remark")).wrapped().coloured(grey),
        Cell::label(QRect(0, 0, 10, 20), QStringLiteral("Other")).in(Ink::Warning),
    });
    ASSERT_EQ(t.labels.size(), 2);
    EXPECT_EQ(t.labels[0].FontColor, grey);
    EXPECT_TRUE(t.labels[0].WordWrap);
    EXPECT_EQ(t.labels[1].FontColor, cardstyle::warningRed);
}

// Each command records "word:senderName" into ran. The events are tested as booleans: an event the
// cell never set stays empty, so its control gets no handler for it.
TEST(CardCellLooks, EachControlCarriesItsCellsCommands)
{
    QStringList ran;
    const auto record = [&ran](const QString& what) {
        // The inner lambda copies what but refers to ran, so each command keeps its own word after
        // record has returned.
        return [&ran, what](QObject* sender) { ran << what + QLatin1Char(':') + sender->objectName(); };
    };
    kq::TkqBandTemplate t;
    bandcontrols::CardLook{cardFont()}.build(t, {
        Cell::label(QRect(0, 0, 10, 20), QStringLiteral("Status")).pointer().clicked(record(QStringLiteral("status"))),
        Cell::label(QRect(0, 0, 10, 20), QStringLiteral("Config")).doubleClicked(record(QStringLiteral("config"))),
        Cell::label(QRect(0, 0, 10, 20), QStringLiteral("Num")),
        Cell::button(QRect(0, 0, 10, 20), QStringLiteral("取消订单"), QStringLiteral("CancelOrder"))
            .clicked(record(QStringLiteral("cancel"))),
        Cell::image(QRect(0, 0, 16, 16), QStringLiteral("LinkGif")).clicked(record(QStringLiteral("chat"))),
    });
    ASSERT_EQ(t.labels.size(), 3);
    ASSERT_EQ(t.buttons.size(), 1);
    ASSERT_EQ(t.images.size(), 1);
    EXPECT_FALSE(t.labels[0].events.OnDblClick);
    EXPECT_FALSE(t.labels[1].events.OnClick);
    EXPECT_FALSE(t.labels[2].events.OnClick);
    EXPECT_FALSE(t.labels[2].events.OnDblClick);

    // One sender named "w" is used for every call, so each entry ends in ":w" and the list order
    // is the order of the calls below.
    QObject sender;
    sender.setObjectName(QStringLiteral("w"));
    t.labels[0].events.OnClick(&sender);
    t.labels[1].events.OnDblClick(&sender);
    t.buttons[0].events.OnClick(&sender);
    t.images[0].events.OnClick(&sender);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("status:w"), QStringLiteral("config:w"), QStringLiteral("cancel:w"),
                                QStringLiteral("chat:w")}));
}
