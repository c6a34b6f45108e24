#pragma once
// TFrmVINSearchResult ("车架号码查询结果"): one VIN decoding shown. SearchVin runs the decoder (which loads the
// models of the external ids and logs the decoding) and stands on the multi-result page (the models as cards, "确定"
// and "取消") or on the not-found page ("重新查询", "转为无车架号码查询"). Callers read the result table after
// SearchVin and show the dialog only when the user has to choose; a double click on a card shows the model.

#include "frame/uBase.h"
#include "platform/core/MemTable.h"

class ModelCardList;
class VinDecoder;
class QLabel;
class QPushButton;
class QStackedWidget;

class TFrmVINSearchResult : public TFrmBase {
    Q_OBJECT
public:
    // Modal results.
    static constexpr int kChosen = 1;     // "确定": the current row of kbmtblDataSel
    static constexpr int kCancelled = 8;  // "取消", "重新查询", the window closed
    static constexpr int kNoVin = 6;      // "转为无车架号码查询"

    explicit TFrmVINSearchResult(AppContext& context, QWidget* parent = nullptr);
    ~TFrmVINSearchResult() override;

    void SearchVin(const QString& VINText, const QString& AoldVin);
    // The quick VIN search offers no switch to the manual cascade.
    void hideNoVinButton();

private:
    VinDecoder* m_decoder;

public:
    // The models found (the decoder's table).
    MemTable& kbmtblDataSel;
    QString FNowVIN() const;
    QString LiYangID() const;

    bool onMultiResultPage() const;
    QString notFoundLabelText() const;
    // The progress window is advanced by the caller's sequence; SearchVin moves it to 50 when it is shown.
    void setProgressShown(bool shown) { m_progressShown = shown; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildMultiPage();
    QWidget* buildNotFoundPage();
    void showDecoded();
    void showModel(int row);

    QStackedWidget* pgcResult = nullptr;
    QWidget* tsMulti = nullptr;
    QWidget* tsNotFound = nullptr;
    ModelCardList* lstModels = nullptr;
    QLabel* lblResult = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnRetry = nullptr;
    QPushButton* btnNoVin = nullptr;
    bool m_progressShown = false;
};
