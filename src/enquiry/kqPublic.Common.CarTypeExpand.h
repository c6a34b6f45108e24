#pragma once
// TFrmCarTypeExpand ("车型基本信息"): one car model in full. For a library model the model rows the server answers
// for it (the model itself first, then the other sales versions of its external id) as cards, and the parameter
// sheet of the current card; for a custom model the fields the workshop entered. Every server failure leaves
// the dialog empty without a message.
//
// Run by forms::runModal with the model to show (setInput loads it).

#include "forms/contracts/CarModels.h"
#include "frame/uBase.h"
#include "platform/core/MemTable.h"

#include <QString>

class CarParamGrid;
class ModelCardList;
class QLabel;
class QPushButton;
class QStackedWidget;

class TFrmCarTypeExpand : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmCarTypeExpand(AppContext& context, QWidget* parent = nullptr);
    ~TFrmCarTypeExpand() override;

    QString cartypeid;
    int IDSign = 0;  // 0 a library model, 1 a custom model
    QString SVIN;

    void getcartype();

    using Input = contracts::CarTypeView::Input;
    using Result = contracts::CarTypeView::Result;
    // Takes the model to show and loads it (a failed load shows the dialog empty).
    bool setInput(const Input& in);
    Result output() const { return {}; }

    // Read by tests and callers that show what was loaded.
    const MemTable& models() const { return kbmtblCarType; }
    CarParamGrid* paramGrid() const { return grdParams; }
    QStackedWidget* pages() const { return pgcMain; }
    QWidget* libraryPage() const { return tsLibrary; }
    QWidget* customPage() const { return tsCustom; }
    QString LiYangID;

private:
    void SearchVINHis();
    void FillParams();  // basic, then extended rows of the current model
    void showCustomFields();

    MemTable kbmtblVINHis;
    MemTable kbmtblCarType;
    MemTable kbmtblCarTypeExpand;
    MemTable kbmFLDCH;

    QStackedWidget* pgcMain = nullptr;
    QWidget* tsLibrary = nullptr;
    QWidget* tsCustom = nullptr;
    ModelCardList* lstModels = nullptr;
    CarParamGrid* grdParams = nullptr;
    QList<std::pair<QString, QLabel*>> m_customLabels;  // model column, value label
    QPushButton* btnClose = nullptr;
};
