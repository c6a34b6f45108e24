// Rendering a template, showing and collecting values, and painting the panel. The design-mode operations are in
// kqDesign.DesignMode.cpp.

#include "controls/design/kqDesign.Design.h"

#include "controls/design/kqDesign.DesignDB.h"
#include "platform/core/MemTable.h"

#include <QPainter>
#include <QUuid>

namespace kq {

namespace {

// Reads one field of a row as text; an invalid value gives an empty string.
QString rowText(const MemTable& table, int row, const QString& field)
{
    const QVariant v = table.value(row, field);
    return v.isValid() ? v.toString() : QString();
}

// Blank or non-numeric text gives 0 because toInt answers 0 on failure; for example, " 12 " gives
// 12.
int rowInt(const MemTable& table, int row, const QString& field)
{
    return rowText(table, row, field).trimmed().toInt();
}

}  // namespace

TDesginPanel::TDesginPanel(TdmRemoteAccess* remoteAccess, QWidget* parent) : QWidget(parent), m_remote(remoteAccess)
{
    setObjectName(QStringLiteral("DesginPanel"));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::ClickFocus);
}

TDesginPanel::~TDesginPanel() = default;

void TDesginPanel::setShowLine(bool on)
{
    m_showLine = on;
    update();
}

QString TDesginPanel::NewDesignGuid()
{
    const QUuid id = QUuid::createUuid();
    // A null UUID gives an empty id.
    return id.isNull() ? QString() : id.toString(QUuid::WithoutBraces).toUpper();
}

// Children that are not design controls are skipped, so the list follows the panel's child order.
QList<TctlList> TDesginPanel::designControls() const
{
    QList<TctlList> out;
    for (QObject* child : children())
        if (TkqDesignControl* c = asDesignControl(child))
            out.append({c->ctlType(), c->widget()});
    return out;
}

// Controls without an overlay add nothing to the list.
QList<TGlass*> TDesginPanel::overlays() const
{
    QList<TGlass*> out;
    for (const TctlList& item : designControls())
        if (TGlass* g = asDesignControl(item.ctl)->DPanel())
            out << g;
    return out;
}

int TDesginPanel::FreeAll()
{
    // Each child is guarded first, so a child already destroyed by an earlier deletion is skipped;
    // delete on a null pointer does nothing. FreeAll always answers 0.
    const QList<QWidget*> kids = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QList<QPointer<QWidget>> guarded;
    for (QWidget* w : kids)
        guarded << w;
    for (const QPointer<QWidget>& w : guarded)
        delete w.data();
    // The current overlay reference is dropped together with the children.
    m_tranPanel.clear();
    return 0;
}

int TDesginPanel::LoadCtl(MemTable& dataset, bool checkEnabled)
{
    FreeAll();
    // The values state is reset because the new controls show no values yet.
    m_valuesState = ValuesState::NotLoaded;
    const int rows = dataset.recordCount();
    // An empty template leaves the panel empty and answers 1.
    if (rows == 0)
        return 1;
    const QString cType = QStringLiteral("c_type");
    for (int row = 0; row < rows; ++row) {
        const QString kind = rowText(dataset, row, cType).trimmed();
        TkqDesignControl* control = nullptr;
        // c_type selects the control: 1 edit, 2 combo box, 3 label, 4 memo, 5 check box.
        if (kind == u"1") {
            control = new TkqDesignEdit(this);
        } else if (kind == u"2") {
            auto* combo = new TkqDesignComboBox(this);
            // The items come from c_values split by SplitComboValues, and c_sValue goes to
            // setcbbType, where only 1 or 2 changes the box.
            combo->setItems(SplitComboValues(rowText(dataset, row, QStringLiteral("c_values"))));
            combo->setcbbType(rowInt(dataset, row, QStringLiteral("c_sValue")));
            control = combo;
        } else if (kind == u"3") {
            auto* label = new TkqDesignLable(this);
            label->setText(rowText(dataset, row, QStringLiteral("c_caption")));
            control = label;
        } else if (kind == u"4") {
            control = new TkqDesignMemo(this);
        } else if (kind == u"5") {
            auto* box = new TkqDesignCheckBox(this);
            box->setText(rowText(dataset, row, QStringLiteral("c_caption")));
            control = box;
        } else {
            continue;  // a kind this program does not know: no control
        }
        // info holds the binding that validBinding checks, and GUID becomes the widget's object
        // name.
        control->info = rowText(dataset, row, QStringLiteral("info")).trimmed();
        control->c_Guid = rowText(dataset, row, QStringLiteral("GUID"));
        QWidget* w = control->widget();
        w->setObjectName(control->c_Guid);
        // Either the values or the check boxes can be changed, never both (the confirmation form answers the
        // boxes; the configuration entry fills the rest).
        w->setEnabled(control->ctlType() == dctCheckBox ? checkEnabled : !checkEnabled);
        // The geometry comes from the l, t, w and h columns; a missing or non-numeric column gives
        // 0.
        w->setGeometry(rowInt(dataset, row, QStringLiteral("l")), rowInt(dataset, row, QStringLiteral("t")),
                       rowInt(dataset, row, QStringLiteral("w")), rowInt(dataset, row, QStringLiteral("h")));
        // A child added to a panel that is already visible stays hidden until it is shown.
        w->show();
    }
    return 0;
}

int TDesginPanel::UpdateData(MemTable& dataset)
{
    // An empty dataset changes nothing and still answers 1.
    if (dataset.recordCount() == 0)
        return 1;
    for (const TctlList& item : designControls()) {
        TkqDesignControl* control = asDesignControl(item.ctl);
        // Controls without a valid binding keep what they show.
        const QString binding = control->validBinding();
        if (binding.isEmpty())
            continue;
        // The binding is the dataset field whose value is read from the current row.
        control->showValue(dataset.fieldByName(binding).asString());
    }
    return 1;
}

QStringList TDesginPanel::CommitUserData(bool usesFh) const
{
    QStringList lines;
    for (const TctlList& item : designControls()) {
        const TkqDesignControl* control = asDesignControl(item.ctl);
        const QString binding = control->validBinding();
        if (binding.isEmpty())
            continue;
        const QString value = control->valueText();
        // For example, a control bound to info3 holding abc gives "info3=abc" with usesFh, and
        // otherwise "info3=" followed by QuoteValue("abc").
        lines << binding + QLatin1Char('=') + (usesFh ? value : QuoteValue(value));
    }
    return lines;
}

QRect TDesginPanel::rubberBand() const
{
    if (!md)
        return {};
    // The corners are normalised, so a drag up or to the left still gives a positive size.
    return QRect(QPoint(qMin(cx, lx), qMin(cy, ly)), QPoint(qMax(cx, lx), qMax(cy, ly)));
}

void TDesginPanel::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    if (m_showLine) {
        p.setPen(QPen(QColor(0x6D, 0x6D, 0x6D), 1));  // the system's grey text colour
        // One line more than the whole steps; for example, a height of 95 with a step of 10 gives
        // 10 lines, at 0 to 90.
        const int lines = height() / TGlass::kGridStep + 1;
        for (int i = 0; i < lines; ++i)
            p.drawLine(0, i * TGlass::kGridStep, width(), i * TGlass::kGridStep);
    }
    // The band is drawn only once the mouse has moved away from the press point.
    if (md && (cx != lx || cy != ly)) {
        p.setPen(QPen(QColor(0xFF, 0, 0), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rubberBand());
    }
}

}  // namespace kq
