#include "forms/cards/BandControls.h"

#include "controls/panelgrid/kqPanelGrid.Template.h"
#include "platform/core/MemTable.h"

namespace bandcontrols {

QFont CardLook::cardFont(bool bold, bool underline) const
{
    QFont f = font;
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

kq::LabelSpec& CardLook::label(kq::TkqBandTemplate& t, QRect r, const QString& key) const
{
    kq::LabelSpec& l = t.addLabel(r);
    l.tags.ConstUserData1 = key;
    l.Font = font;
    l.FontColor = ink;
    return l;
}

kq::ButtonSpec& CardLook::button(kq::TkqBandTemplate& t, QRect r, const QString& caption, const QString& key) const
{
    kq::ButtonSpec& b = t.addButton(r, caption);
    b.Font = font;
    b.FontColor = accent;
    b.tags.ConstUserData1 = key;
    return b;
}

kq::ImageSpec& image(kq::TkqBandTemplate& t, QRect r, const QString& key, const QPixmap& picture)
{
    kq::ImageSpec& i = t.addImage(r);
    i.tags.ConstUserData1 = key;
    i.Picture = picture;
    i.Cursor = Qt::PointingHandCursor;
    return i;
}

QString text(MemTable* t, const char16_t* field)
{
    return t->fieldByName(QStringView(field)).asString();
}

}  // namespace bandcontrols
