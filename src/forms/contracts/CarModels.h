#pragma once
// Car models of the enquiry subsystem, opened by the vehicle forms, the order and delivery views and the
// dashboard.

#include <QString>

namespace contracts {

// The origin of a model as the forms show it: "青枫鹿车型库" for the platform's library (0), "自定义" for a model the
// user entered.
inline QString carModelOriginText(int org)
{
    return org == 0 ? QStringLiteral("青枫鹿车型库") : QStringLiteral("自定义");
}

// The car-model picker over the platform's model library (and the user's own models) "车型选择".
struct CarModelSelection {
    struct Input {
        QString vin{};  // a VIN to start from, or empty
    };
    // After "选定车型".
    struct Result {
        QString vin{};
        int VOrg = 0;     // 1: decoded from the VIN
        QString CTid{};   // the model id
        int org = 0;      // 0: the platform's library; 1: a model the user entered
        QString KQName{}; // the platform's short model name
        QString CarType{}, ProdYear{}, OutpVolu{}, GboxTyp{}, EnginTyp{}, ModlYear{}, Brand{};
    };
};

// A typed VIN decoded and one model chosen: the progress window, the short-VIN message, the normalised VIN
// decoded on the server, then one model taken without asking (one model, or several of one name) or the result
// dialog for the user to choose or to learn that nothing was found.
struct VinDecode {
    struct Input {
        QString vin{};               // as typed
        bool offerNoVinSearch = true;  // the not-found page offers "转为无车架号码查询" (result kNoVin)
    };
    struct Result {
        static constexpr int kChosen = 1;
        static constexpr int kCancelled = 8;
        static constexpr int kNoVin = 6;  // "转为无车架号码查询": the caller goes on without a VIN
        bool ran = false;  // false: the VIN was too short (the user was told) and nothing was asked
        int result = kCancelled;
        QString normalizedVin{};
        // The model taken (result kChosen).
        QString DocEntry{}, Name{}, CarType{}, OutpVolu{}, GboxTyp{}, ModlYear{}, Brand{};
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

// The platform's correction of a vehicle's car model: "接受校正车型信息" (accepting, Kind "1", for the vehicle
// `ID`) or "查看校正车型信息" (viewing, Kind "0", for the enquiry `ID`). A result comes back only after the
// correction was accepted.
struct CarModelCorrection {
    struct Input {
        QString Kind{QStringLiteral("1")};
        QString ID{};        // the vehicle (Kind "1") or the enquiry (Kind "0")
        QString pKQOwnID{};  // the vehicle whose model is replaced on "确定(&S)"
        // The group the caller knows (the vehicle's present model when accepting, the corrected model when
        // viewing); the dialog loads the other one.
        QString knownCarTypeID{};
        int knownCarTpOrg = 0;
        QString knownVIN{}, knownName{};
        QString caption{};   // empty: "接受校正车型信息"
    };
    struct Result {};
};

// The car-model library browser "车型数据": origins, brands, car types and sales versions, page by page.
struct CarModelLibrary {
    struct Input {};
    struct Result {};
};

}  // namespace contracts
