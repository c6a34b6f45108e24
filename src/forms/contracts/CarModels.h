#pragma once
// Car models of the enquiry subsystem, opened by the vehicle forms and the order and delivery views.

#include <QString>

namespace contracts {

// The car-model picker over the platform's model library (and the user's own models).
struct CarModelSelection {
    struct Input {
        QString vin{};  // a VIN to start from, or empty
    };
    // After "确定".
    struct Result {
        QString vin{};
        int VOrg = 0;
        QString CTid{};   // the model id
        int org = 0;    // 0: the platform's library; other values user-defined
        QString KQName{}; // the platform's short model name
        QString CarType{}, OutpVolu{}, GboxTyp{}, ModlYear{}, Brand{};
    };
};

// The vehicle-type dialog "车型基本信息" (read-only view of one car type).
struct CarTypeView {
    struct Input {
        QString cartypeid{};
        int IDSign = 0;  // 0: a car type of the platform's library; otherwise user-defined (sent as CarTpOrg)
        QString SVIN{};
    };
    struct Result {};
};

}  // namespace contracts
