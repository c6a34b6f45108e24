// The cascade page of TFrmCarModelSelection: gearbox, then the car type typed ahead against the library, then
// production year, volume, engine type, model year and brand, each level asked of the server with everything
// chosen above it.

#include "enquiry/CarModelRules.h"
#include "enquiry/uCarModelSelection.h"
#include "forms/vin/VehicleCalls.h"
#include "frame/uBase.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// Sends the six current cascade values, together with the level in FieldSign, as "GetCarType" and
// returns false when no reply comes. Level 1, the car-type type-ahead, lands in kbmtblSearch and
// every other level in kbmtbl1, so the open type-ahead list and the combo levels never overwrite
// each other's rows.
bool TFrmCarModelSelection::getcartype(int FieldSign)
{
    const carmodel::CascadeValues v{cmbGbox->currentText(),     edtCarType->text(),        cmbProdYear->currentText(),
                                    cmbOutpVolu->currentText(), cmbEnginTyp->currentText(), cmbModlYear->currentText()};
    const auto reply =
        remote::callForForm(this, context(), QStringLiteral("GetCarType"), carmodel::cascadeParams(FieldSign, v));
    if (!reply)
        return false;
    vehiclecalls::toMemTable(*reply, 0, FieldSign == 1 ? kbmtblSearch : kbmtbl1);
    return true;
}

// Always disables "选定车型" first. The loop starts at chain[max(0, level − 1)]: levels 0 and 1 empty
// and disable every combo from production year down, and level 4 starts at index 3, so only model
// year and brand are emptied. Only level 0 also locks the car-type edit and drops the type-ahead
// list.
void TFrmCarModelSelection::clearBelow(int level)
{
    btnSelect->setEnabled(false);
    QComboBox* const chain[] = {cmbProdYear, cmbOutpVolu, cmbEnginTyp, cmbModlYear, cmbBrand};
    // level 0: below the gearbox; 1: below the car type; 2 … 5: below production year … model year.
    for (int i = std::max(0, level - 1); i < 5; ++i) {
        chain[i]->clear();
        chain[i]->setEnabled(false);
    }
    if (level == 0) {
        edtCarType->setEnabled(false);
        lstCarType->hide();
        FSearchCount = 0;
    }
}

void TFrmCarModelSelection::LookupCarTypes()
{
    clearBelow(1);
    // A reply that comes back after the user typed on (a newer lookup ran meanwhile) is dropped; getcartype
    // answers false for a form closed meanwhile.
    const int generation = ++m_lookupGeneration;
    if (!getcartype(1) || generation != m_lookupGeneration)
        return;
    lstCarType->clear();
    FSelName.clear();
    // No match, or no table: the list closes, focus stays in the edit and the "unknown car type"
    // label is shown.
    if (!kbmtblSearch.active() || kbmtblSearch.recordCount() == 0) {
        lstCarType->hide();
        FSearchCount = 0;
        edtCarType->setFocus();
        lblError->show();
        return;
    }
    for (int r = 0; r < kbmtblSearch.recordCount(); ++r)
        lstCarType->addItem(kbmtblSearch.value(r, u"CarType").toString());
    FSearchCount = lstCarType->count();
    // When the typed text equals the first match exactly, that row is preselected, so a single
    // Enter takes it.
    if (edtCarType->text() == lstCarType->item(0)->text()) {
        FSelName = lstCarType->item(0)->text();
        lstCarType->setCurrentRow(0);
    }
    const QRect edit = edtCarType->geometry();
    const QPoint below = edtCarType->parentWidget()->mapTo(lstCarType->parentWidget(), edit.bottomLeft());
    // Up to eight rows of 22 px plus 6 px of frame: 3 matches give 72 px, while 20 matches are
    // capped at 182 px and scroll. mapTo turns the edit's bottom-left corner into the list's
    // parent coordinates, so the list opens just under the edit.
    lstCarType->setGeometry(below.x() + 1, below.y() + 1, edit.width(), std::min(8, FSearchCount) * 22 + 6);
    lstCarType->show();
    lstCarType->raise();
    lblError->hide();
}

// Commits a car type from a click or from Enter. The name goes into the edit with the cursor at
// its end, the list closes, and the production years are asked for next.
void TFrmCarModelSelection::takeCarType(const QString& name)
{
    FSelName = name;
    edtCarType->setText(name);
    edtCarType->setCursorPosition(int(name.size()));
    lstCarType->hide();
    FSearchCount = 0;
    LoadProdYears();
}

void TFrmCarModelSelection::LoadProdYears()
{
    fillLevel(2, cmbProdYear);
}

// Fills one combo level from the server. Its column name comes from carmodel::cascadeColumn(level)
// and is read from kbmtbl1. An index of -1 leaves the combo blank, so the user's own pick fires
// activated and drives the next level. first() leaves row 0 current for the brand handler.
void TFrmCarModelSelection::fillLevel(int level, QComboBox* target)
{
    clearBelow(level);
    if (!getcartype(level))
        return;
    const QString column = carmodel::cascadeColumn(level);
    if (kbmtbl1.active() && kbmtbl1.recordCount() > 0) {
        // The brand level offers the first row's brand only; "选定车型" takes that row.
        const int rows = level == 6 ? 1 : kbmtbl1.recordCount();
        for (int r = 0; r < rows; ++r)
            target->addItem(kbmtbl1.value(r, column).toString());
        target->setCurrentIndex(-1);
        kbmtbl1.first();
    }
    // A level with no rows stays disabled, and focus does not move.
    if (target->count() > 0) {
        target->setEnabled(true);
        target->setFocus();
    }
}

bool TFrmCarModelSelection::eventFilter(QObject* watched, QEvent* event)
{
    // A click into a car-type edit that holds text reruns the lookup. Returning false lets the
    // click still place the cursor.
    if (event->type() == QEvent::MouseButtonPress && watched == edtCarType && !edtCarType->text().trimmed().isEmpty() &&
        edtCarType->isEnabled()) {
        LookupCarTypes();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return TFrmBase::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == edtCarType) {
        if (lstCarType->isVisible() && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            // Up and Down move through the open list and copy the row into the edit. The row is
            // clamped to the list: from no selection (-1), either key gives row 0, and Up on row 0
            // stays on row 0.
            const int row = std::clamp(lstCarType->currentRow() + (key->key() == Qt::Key_Down ? 1 : -1), 0,
                                       lstCarType->count() - 1);
            lstCarType->setCurrentRow(row);
            FSelName = lstCarType->item(row)->text();
            edtCarType->setText(FSelName);
            edtCarType->setCursorPosition(int(FSelName.size()));
            return true;
        }
        // Enter first opens the list. A second Enter takes the highlighted name; with nothing
        // highlighted it is swallowed, and an empty edit lets Enter pass on.
        if (EnterAsTab::isEnterKey(key) && !edtCarType->text().trimmed().isEmpty()) {
            if (!lstCarType->isVisible())
                LookupCarTypes();
            else if (!FSelName.isEmpty())
                takeCarType(FSelName);
            return true;
        }
        return false;
    }
    // Past the car-type edit, only Enter is handled; every other key goes on as usual.
    if (!EnterAsTab::isEnterKey(key))
        return false;
    // In either VIN edit, Enter goes to "选定车型" when that button is enabled. The key is consumed
    // either way, so it never reaches a default button.
    if (watched == edtCVIN || watched == edtMVIN) {
        if (btnSelect->isEnabled())
            btnSelect->setFocus();
        return true;
    }
    auto* combo = qobject_cast<QComboBox*>(watched);
    // Enter on a combo that has a choice moves focus one level down, and brand leads to the
    // cascade VIN edit. A combo with no choice (index -1) keeps its normal Enter handling.
    if (combo && combo->currentIndex() >= 0) {
        QWidget* const next[][2] = {{cmbProdYear, cmbOutpVolu}, {cmbOutpVolu, cmbEnginTyp}, {cmbEnginTyp, cmbModlYear},
                                    {cmbModlYear, cmbBrand},   {cmbBrand, edtCVIN}};
        for (const auto& pair : next)
            if (pair[0] == combo) {
                pair[1]->setFocus();
                return true;
            }
    }
    return false;
}
