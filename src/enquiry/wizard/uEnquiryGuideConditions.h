#pragma once
// Page "4限定条件" of the enquiry wizard, reached back from a failed submission: the enquiry's remark and its
// contact person (chosen from the company's staff; the phone fields only follow the choice), and the SMS notice.
// "下一步（提交发送询价）" submits again.

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
struct AppContext;

class GuideConditionsPage : public QWidget {
    Q_OBJECT
public:
    GuideConditionsPage(AppContext& context, QWidget* parent = nullptr);

    QPlainTextEdit* mmoRemark = nullptr;
    QLineEdit* btndtLinkman = nullptr;
    QToolButton* btnLinkman = nullptr;
    QLineEdit* edtAreaCode = nullptr;
    QLineEdit* edtTelephone = nullptr;
    QLineEdit* edtExtsNum = nullptr;
    QLineEdit* edtMobile = nullptr;
    QCheckBox* chkSendMsg1 = nullptr;
    QGroupBox* grpBillType = nullptr;  // "开票类型要求", without function
    QPushButton* btnPrior = nullptr;
    QPushButton* btnSubmit = nullptr;  // "下一步（提交发送询价）"
    QPushButton* btnCancel = nullptr;

    // The contact person's fields as the staff list or the picker gives them.
    void setContact(const QString& name, const QString& areaCode, const QString& telephone, const QString& extsNum,
                    const QString& mobile);
    // The staff picker; true when a contact was chosen.
    bool btndtLinkmanRightButtonClick();
    void reset();

signals:
    void backRequested();
    void submitRequested();
    void cancelRequested();
    // A new contact was chosen (page 3's SMS box follows its mobile).
    void contactChosen(const QString& mobile);
    void sendMsgClicked(bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& m_context;
};
