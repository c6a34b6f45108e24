#pragma once
// Page "3清单总览" of the enquiry wizard: the vehicle with its car model, the live lines as cards with their
// configuration, the invoice kind, the SMS notice and the choice between submitting now and saving a draft. It
// also loads the contact person and the company's invoice data (GetStaff), which page 4 shows.
//
// Whether the SMS notice is offered is kept as a flag of its own: the box's visibility cannot tell while the
// page itself is not shown (a submission from page 4 or in the submit mode).

#include <QWidget>

#include <optional>

class MemTable;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
struct AppContext;
class GuideConditionsPage;

namespace guide {
class CardView;
}

class GuideOverviewPage : public QWidget {
    Q_OBJECT
public:
    GuideOverviewPage(AppContext& context, QWidget* parent = nullptr);

    // The contact person's fields live on page 4.
    void setConditionsPage(GuideConditionsPage* page) { m_conditions = page; }
    // The display lines and their configuration (not owned; the lines filtered to the live ones).
    void setLines(MemTable* lines, MemTable* config);

    QLabel* lblPartCount = nullptr;
    QComboBox* cbbBillType = nullptr;
    QPushButton* btnBillType = nullptr;  // "开票信息设置"
    QCheckBox* chkSendMsg = nullptr;
    guide::CardView* grdLines = nullptr;
    QRadioButton* RadioButton1 = nullptr;  // "立即询价"
    QRadioButton* RadioButton2 = nullptr;  // "暂不询价"
    QPushButton* btnPrior = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    MemTable* kbmtblCarOwnerShow = nullptr;
    MemTable* kbmtblCarTypeShow = nullptr;
    MemTable* kbmtblStaff = nullptr;
    MemTable* kbmtblBillType = nullptr;

    QString FBlHisID;
    QString FBillType;  // the company's invoice kind as loaded
    int DefBlTp = 0;

    // The value shown beside a caption of the vehicle panel ("车辆称呼：" …).
    QString vehicleValue(const QString& caption) const;
    // The vehicle and its car model; a failed request shows the query error and the page is entered anyway.
    void LoadPreview(const QString& kqOwnId, const QString& carTpOrg, const QString& carId, const QString& vin);
    // The contact person and the invoice data; a failed request shows the query error and changes nothing.
    void GetStaff();
    // Shows the lines again (their number and cards).
    void refreshLines();

    // The invoice step of "确定": the kind to write, or nullopt (the user was asked to choose).
    std::optional<QString> invoiceStep();
    bool draftChosen() const;
    bool smsOffered() const { return m_smsOffered; }
    void setSmsOffered(bool offered);
    bool IsSendMsg() const;
    // Page 4's box was clicked: its state is this page's.
    void copySendMsg(bool checked);
    // The state of a new wizard: "立即询价", "确定" enabled.
    void reset();

signals:
    void backRequested();
    void okRequested();
    void cancelRequested();

private:
    QWidget* buildVehiclePanel();
    void btnBillTypeClick();
    void RadioButton1Click();

    AppContext& m_context;
    GuideConditionsPage* m_conditions = nullptr;
    MemTable* m_lines = nullptr;
    MemTable* m_config = nullptr;
    QList<std::pair<QString, QLabel*>> m_vehicleValues;
    bool m_smsOffered = false;
};
