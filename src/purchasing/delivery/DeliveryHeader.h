#pragma once

#include "platform/core/Vocabulary.h"
// The header of a delivery note as both delivery views show it: three read-only groups (the sender, the amounts,
// the receiver) with one edit per field, named "edt" + the field. The address edits of the two freight depots are
// hidden for the depot that keeps no address, their captions stay.

#include <QString>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace delivery {

// The freight depot without an address of its own.
inline const QString& kDepotNoAddress = domain::codes::depotNoAddress;

class DeliveryHeader : public QWidget {
    Q_OBJECT
public:
    explicit DeliveryHeader(QWidget* parent = nullptr);

    // Shows the note: `field` gives the text of a field by name (empty when the note has none).
    void showNote(const std::function<QString(const QString& field)>& field);
    // Hides the sending (receiving) depot's address edit when that depot is the one without an address.
    void applyDepotRule(const QString& frDpNtId, const QString& rcvDpNtId);

    QLineEdit* edit(const QString& field) const;    // null for a field the header does not show
    QLabel* caption(const QString& field) const;    // the caption beside the field's edit
    QGroupBox* senderGroup = nullptr;
    QGroupBox* amountGroup = nullptr;
    QGroupBox* receiverGroup = nullptr;

    // The fields the header shows, in the order of its groups.
    static const QStringList& fields();
};

}  // namespace delivery
