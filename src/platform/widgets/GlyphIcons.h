#pragma once
// The program's own drawn icons for ribbon entries, toolbars and buttons. Each glyph is painted on a 32-unit
// grid and scaled, so one drawing serves the large and the small buttons.

#include <QIcon>
#include <QImage>

namespace ui {

enum class Glyph {
    Exit,
    Department,
    Staff,
    Car,
    VinSearch,
    Price,
    Order,
    Delivery,
    Cart,
    Payment,
    Cancel,
    Return,
    ReturnManage,
    Account,
    Withdraw,
    CarManage,
    CarUnit,
    Chat,
    ChatLog,
    Rights,
    Service,
    Complaint,
    User,
    Company,
    Bank,
    Address,
    Password,
    InputMethod,
    Refresh,
    Search,
    Add,
    Edit,
    Delete,
    Save,
    Print,
    Document,
    News,
    Dashboard,
};

// Paints the glyph into a transparent image of size x size pixels.
QImage glyphImage(Glyph glyph, int size);
// An icon with the glyph at 16, 24 and 32 pixels.
QIcon glyphIcon(Glyph glyph);

}  // namespace ui
