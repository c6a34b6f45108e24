#pragma once
// Event types of the panel grid: plain callables a form sets on the grid, on a band template or on a
// control description. Every band and control copied from a template carries the template's callables.

#include <QPoint>
#include <QPointer>
#include <Qt>

#include <functional>

class QMenu;
class QObject;

namespace kq {

class TkqBand;
class TkqDBLable;
class TkqBandButton;
class TkqImage;

using TkqPanelGridAppenEvent = std::function<void(TkqBand* sender)>;
using TkqBandAppenEvent = std::function<void(TkqDBLable* sender, TkqBand* senderParent)>;
using TkqBandBtnAppenEvent = std::function<void(TkqBandButton* sender)>;
using TkqBandImgAppenEvent = std::function<void(TkqImage* sender)>;
using TkqBandCheckEvent = std::function<void(TkqBand* sender, bool perCheck)>;

// The sender is the band or control the event happened on; text labels are painted cells, not widgets.
using TNotifyEvent = std::function<void(QObject* sender)>;
using TMouseEvent = std::function<void(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)>;
using TContextPopupEvent = std::function<void(QObject* sender, QPoint pos)>;

// The ordinary events of a band or band control, copied from the template to every clone.
struct ControlEvents {
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TContextPopupEvent OnContextPopup;
    QPointer<QMenu> PopupMenu;  // shown on a context click when set (not owned)
};

}  // namespace kq
