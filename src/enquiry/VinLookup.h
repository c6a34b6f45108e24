#pragma once
// The decode-and-choose sequence behind every "搜索" of a VIN (see contracts::VinDecode): the forms of this
// subsystem call it directly, the other subsystems open it through the contract.

#include "forms/contracts/CarModels.h"

#include <initializer_list>
#include <optional>

struct AppContext;
class QFormLayout;
class QLabel;
class QWidget;

namespace vinlookup {

// With `offerNoVinSearch` (the car-model selection) a short VIN is told in the information box and the not-found
// page offers "转为无车架号码查询"; without it (the quick VIN search) in a plain message box, and no switch.
contracts::VinDecode::Result decodeAndChoose(AppContext& context, QWidget* parent, const contracts::VinDecode::Input& in);
// "搜索" of a VIN form: `notice` shows while normalising changes the typed VIN, then the decode runs over the form;
// nullopt when the form went away meanwhile.
std::optional<contracts::VinDecode::Result> searchFromForm(AppContext& context, QWidget* form, QLabel* notice,
                                                           const contracts::VinDecode::Input& in);

// The labels a form shows a chosen car model in: both VIN forms build and fill the same seven, held by the form.
struct ResultLabels {
    QLabel*& VIN;
    QLabel*& Name;
    QLabel*& CarType;
    QLabel*& OutpVolu;
    QLabel*& GboxTyp;
    QLabel*& ModlYear;
    QLabel*& Brand;

    enum class Row { VIN, Name, CarType, ModlYear, GboxTyp, Brand, OutpVolu };
    using MakeLabel = QLabel* (*)(const QString& objectName, QWidget* parent);
    // Makes the labels in `parent` with `make` ("lblVIN", "lblName", …) and adds them to `form` under their
    // captions ("车架号码：", "KQ车型简称：", …), in `order`.
    void build(QFormLayout* form, QWidget* parent, MakeLabel make, std::initializer_list<Row> order) const;

    void show(const contracts::VinDecode::Result& chosen) const;
    void clear() const;
};

}  // namespace vinlookup
