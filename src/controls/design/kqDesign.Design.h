#pragma once
// TDesginPanel: turns a custom-information template into live controls, shows a record's values in them and
// collects what the user entered. A design mode (overlays, grid, rubber band, add/align/delete, the layout as
// template text) serves a designer front end; the forms only render and collect.

#include "controls/design/kqDesign.DesignCtl.h"
#include "controls/design/kqDesign.TranPanel.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class MemTable;
class TdmRemoteAccess;

namespace kq {

struct TctlList {
    int ctlType = 0;
    QWidget* ctl = nullptr;
};

// The column names and values of a new control's template row (texts quoted).
struct TNewCtlDataList {
    QStringList ParamList;
    QStringList ValuesList;
};

// One entry per designed control: its quoted id and its template row as "name=value" text.
struct TctlData {
    QStringList _ctlData;
    QStringList _ctlGuid;
};

class TDesginPanel : public QWidget {
    Q_OBJECT
public:
    // The remote access deletes template controls in design mode and serves the template loaders; may be null
    // for a panel that only renders what it is given.
    explicit TDesginPanel(TdmRemoteAccess* remoteAccess, QWidget* parent = nullptr);
    ~TDesginPanel() override;

    TdmRemoteAccess* remoteAccess() const { return m_remote; }

    QString PartGUID;
    QString RecordGUID;

    TGlass* TranPanel() const { return m_tranPanel.data(); }
    void setTranPanel(TGlass* glass) { m_tranPanel = glass; }
    bool ShowLine() const { return m_showLine; }
    void setShowLine(bool on);

    // What the last value load for this panel gave; a caller must not save values after a failed load, as that
    // would overwrite the stored ones with what the panel happens to show.
    enum class ValuesState { NotLoaded, Loaded, NoValues, Failed };
    ValuesState valuesState() const { return m_valuesState; }
    void setValuesState(ValuesState state) { m_valuesState = state; }

    // ---- rendering and values ------------------------------------------------------------------------------
    // Replaces all children by the template rows' controls; 1 for an empty dataset, otherwise 0.
    int LoadCtl(MemTable& dataset, bool checkEnabled);
    int FreeAll();
    // Shows the values of the dataset's current row in the bound controls; always 1.
    int UpdateData(MemTable& dataset);
    // The bound controls' assignments "infoN=value", in child order; quoted unless usesFh.
    QStringList CommitUserData(bool usesFh) const;

    // The designed controls in child order.
    QList<TctlList> designControls() const;
    int controlCount() const { return int(designControls().size()); }

    // ---- design mode ---------------------------------------------------------------------------------------
    int BeginDesgin();
    TctlData CommitDesgin();
    int AbortDesgin();
    int DeleteCtl();
    int autoline();
    int SelAll();
    TNewCtlDataList NewCtl(int ctlType);

    // A new control id: a GUID without braces in upper case.
    static QString NewDesignGuid();

    // The rubber band while the mouse is held on the panel (empty otherwise).
    QRect rubberBand() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QList<TGlass*> overlays() const;
    bool sendDelete(const QString& controlId);

    TdmRemoteAccess* m_remote = nullptr;
    QPointer<TGlass> m_tranPanel;
    bool m_showLine = false;
    ValuesState m_valuesState = ValuesState::NotLoaded;

    // rubber band
    int cx = 0, cy = 0;
    bool md = false;
    int lx = 0, ly = 0;
};

// Deletes the selected overlays of a chain with their controls, in chain order, each only after
// `deleteOnServer(its control id)` agreed (a refused delete leaves the control where it is). The remaining
// overlays are relinked; answers the chain's new first overlay (null when none is left).
TGlass* deleteSelectedOverlays(TGlass* first, const std::function<bool(const QString&)>& deleteOnServer);

}  // namespace kq
