#pragma once
// Band templates as plain data. A form builds its grid in code: one template per level of its record tree
// (the master level in the grid's gFirstBand, each deeper level in the BSubBand of the level above), each
// with its look, its design geometry, the dataset of its level, the key fields that tie it to its parent,
// the specs of the labels, buttons, images and lines every clone carries, and the form's callbacks.

#include "controls/panelgrid/kqPanelGrid.CtrLib.h"
#include "controls/panelgrid/kqPanelGrid.Events.h"
#include "controls/panelgrid/kqPanelGrid.Panel.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

class MemTable;

namespace kq {

struct LabelSpec {
    QRect geometry;
    QString caption;       // shown as is when the label has neither field nor summary
    QString kqFieldName;   // field of the band's dataset
    QString FieldCaption;  // put before the value
    bool AutoSize = false;
    bool WordWrap = false;
    QString Hint;
    bool Transparent = true;
    QColor Color;  // own background when not transparent
    bool sumUsed = false;
    TsumType sumType = kqSum;
    QString sumSubField;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool DoParentClick = false;
    bool DoParentDBLClick = false;
    bool ParentHot = false;
    bool MouseHot = false;
    QColor MouseHotColor = QColor(0, 0, 0);
    std::optional<QFont> Font;  // the band's font when unset
    QColor FontColor = QColor(0, 0, 0);
    Qt::CursorShape Cursor = Qt::ArrowCursor;
    TBorderLine BorderLine = 0;
    int BorderLineWidthkq = 0;
    QColor BorderColor = QColor(0, 0, 0);
    bool Visible = true;
    ControlTags tags;
    ControlEvents events;
};

struct ButtonSpec {
    QRect geometry;
    QString caption;
    QPixmap Glyph;
    std::optional<QFont> Font;
    QColor FontColor = QColor(0, 0, 0);
    QString Hint;
    Qt::CursorShape Cursor = Qt::PointingHandCursor;
    bool Flat = true;
    bool Visible = true;
    bool Enabled = true;
    ControlTags tags;
    ControlEvents events;
};

struct ImageSpec {
    QRect geometry;
    int ImageIndex = -1;  // picture from the band's ImageList; -1: none
    QPixmap Picture;      // used when ImageIndex is -1 or the band has no list
    bool UserGif = false;
    bool DoParentMouseDown = false;
    bool DoParentMouseUp = false;
    QString Hint;
    Qt::CursorShape Cursor = Qt::ArrowCursor;
    ControlTags tags;
    ControlEvents events;
};

struct LineSpec {
    QRect geometry;  // only left matters after the build: lines run the band's full height
};

struct TkqBandTemplate {
    TkqBandTemplate() = default;
    TkqBandTemplate(const TkqBandTemplate&) = delete;
    TkqBandTemplate& operator=(const TkqBandTemplate&) = delete;

    // Design geometry. The build moves the template out of sight (negative top) and starts placing from it.
    int Left = 0;
    int Top = 0;
    int Width = 200;
    int Height = 60;

    PanelStyle style;
    std::optional<QColor> DEFAULTCOLOR;  // the band colour when unset
    QString Hint;
    Qt::CursorShape Cursor = Qt::ArrowCursor;

    MemTable* DataSource = nullptr;
    QString KeyField;        // field(s) of this level's table, "a;b;" for several
    QString KeyFieldParent;  // field(s) of the parent level's table
    QString UserFilter;      // extra "field='value' and ..." condition of a sub-band level
    QString GuidField;       // field that identifies a band's record

    int BandLevel = 0;
    int spacing = 0;
    bool ShowTreeBtn = false;
    QColor TreeBtnColor;
    bool AutoHeightWihtSub = false;
    bool NextLineOnSubIsEmpty = false;
    bool ShowSubBandOnFilter = false;
    bool UpdateOnDataSetChanged = false;
    bool showCheckBtn = false;
    QColor ClickPanelColor = QColor(0xF0, 0xF0, 0xF0);
    int ClickPanelHeight = 0;
    QString CountUserData1, CountUserData2, CountUserData3, CountUserData4, CountUserData5;
    QString HookString;
    QList<QPixmap> ImageList;

    QList<LabelSpec> labels;
    QList<ButtonSpec> buttons;
    QList<ImageSpec> images;
    QList<LineSpec> lines;

    TkqBandAppenEvent OnAppenLabel;
    TkqBandBtnAppenEvent OnAppenBtn;
    TkqBandImgAppenEvent OnAppenImg;
    TkqBandCheckEvent OnCheck;
    ControlEvents events;

    std::unique_ptr<TkqBandTemplate> BSubBand;

    // Creates (or gives back) the next level's template.
    TkqBandTemplate& subBand()
    {
        if (!BSubBand)
            BSubBand = std::make_unique<TkqBandTemplate>();
        return *BSubBand;
    }
    LabelSpec& addLabel(const QRect& geometry)
    {
        labels.append(LabelSpec{});
        labels.last().geometry = geometry;
        return labels.last();
    }
    ButtonSpec& addButton(const QRect& geometry, const QString& caption)
    {
        buttons.append(ButtonSpec{});
        buttons.last().geometry = geometry;
        buttons.last().caption = caption;
        return buttons.last();
    }
    ImageSpec& addImage(const QRect& geometry)
    {
        images.append(ImageSpec{});
        images.last().geometry = geometry;
        return images.last();
    }
    void addLine(int left) { lines.append(LineSpec{QRect(left, 0, 1, 1)}); }
};

}  // namespace kq
