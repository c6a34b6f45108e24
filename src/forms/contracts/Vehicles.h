#pragma once
// Customer vehicles, built by the after-sales subsystem and opened by the enquiry wizard, the enquiry list and
// the order and delivery views.

#include <QString>

namespace contracts {

// The customer-vehicle record dialog "车辆详细信息".
struct VehicleRecord {
    struct Input {
        bool append = true;            // a new vehicle (else the record `CarOwnerID`)
        QString CarOwnerID{};
        bool offerSaveAndEnquire = false;  // shows "保存并询价(&B)"
        // A VIN text the dialog decodes at once when shown (the car model is proposed), or empty.
        QString OVIN{};
        // A model decoded by the caller (VINOrg 1): the platform car-model id and the texts of its labels.
        bool decoded = false;
        QString CarTypeID{};
        QString lblCarTpOrg{}, lblName{}, lblCarType{}, lblOutpVolu{}, lblGboxTyp{}, lblModlYear{}, lblBrand{}, lblVIN{};
    };
    // Only after a successful save ("保存成功！").
    struct Result {
        int CloseState = 0;  // 1 when "保存并询价(&B)" started the save
        int CarTpOrg = 0;    // 0: a model of the platform's library; otherwise user-defined
        QString CarOwnerID{};  // the saved vehicle record's id
        QString CarTypeID{};
        QString VIN{};         // the text of lblVIN
        QString Name{};        // the text of lblName
    };
};

// The vehicle register "车辆信息管理", loaded ("刷新列表") and positioned on one vehicle.
struct VehicleList {
    struct Input {
        QString NowCarOwerID{};  // the vehicle to focus, or empty
    };
    struct Result {};
};

// The vehicle picker "车辆选择".
struct VehiclePicker {
    struct Input {};
    struct Result {
        QString KQOwnID{};    // the vehicle's DocEntry
        QString CarTypeID{};
        QString CarTpOrg{};   // as text
        QString CVIN{};       // the vehicle's VIN
        QString Name{};
    };
};

}  // namespace contracts
