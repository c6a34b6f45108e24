#pragma once
// Pages 5 to 7 of the enquiry wizard: the progress of a save or submission, its success (a draft's text or the
// submission's text and hint, "完成" and "继续询价") and its failure ("返回上一步" and "取消", so a failed save
// never leaves the user on a page without buttons).

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// "5上传过程"
class GuideProgressPage : public QWidget {
    Q_OBJECT
public:
    explicit GuideProgressPage(QWidget* parent = nullptr);
    QLabel* lblText = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};

// "6上传成功"
class GuideSuccessPage : public QWidget {
    Q_OBJECT
public:
    explicit GuideSuccessPage(QWidget* parent = nullptr);

    // A draft shows its own text; a submission its text and the hint.
    void showOutcome(bool draft, const QString& draftText, const QString& submittedText, const QString& hint);

    QLabel* lblTitle = nullptr;
    QLabel* lblDraft = nullptr;
    QLabel* lblSubmitted = nullptr;
    QLabel* lblHint = nullptr;
    QLabel* lblNotice = nullptr;  // a numbering or release refused after the save
    QPushButton* btnOK = nullptr;        // "完成"
    QPushButton* btnContinue = nullptr;  // "继续询价"

signals:
    void finishRequested();
    void continueRequested();
};

// "7上传失败"
class GuideFailurePage : public QWidget {
    Q_OBJECT
public:
    explicit GuideFailurePage(QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QLabel* lblText = nullptr;
    QPushButton* btnBack = nullptr;    // "返回上一步"
    QPushButton* btnCancel = nullptr;  // "取消"

signals:
    void backRequested();
    void cancelRequested();
};
