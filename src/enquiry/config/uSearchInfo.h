#pragma once
// TFrmSearchInfo ("信息提示"): the advice after a catalogue search that found nothing. "手动录入配件信息" closes
// it with 1 (the wizard opens the manual part entry), "重新查询" and every other way out with 2 (the wizard
// selects its search text for another try).

#include "frame/uBase.h"

class QPushButton;

class TFrmSearchInfo : public TFrmBase {
    Q_OBJECT
public:
    static constexpr int kManualEntry = 1;
    static constexpr int kSearchAgain = 2;

    explicit TFrmSearchInfo(AppContext& context, QWidget* parent = nullptr);
    ~TFrmSearchInfo() override;

    void reject() override;

    QPushButton* btnManual = nullptr;
    QPushButton* btnSearchAgain = nullptr;
};
