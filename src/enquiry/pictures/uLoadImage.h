#pragma once
// TFrmLoadImage: a picture is chosen, cropped, annotated, named and sent as a pair (1000 and 100 pixels square),
// then registered under the caller's document. Four pages without tabs: choose and crop, annotate, success,
// failure. ModalResult 1 means the user closed the success page; every other way out gives 2.

#include "frame/uBase.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace imaging {
class AnnotationView;
class ColorSwatches;
class CropView;
}  // namespace imaging

class TFrmLoadImage : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmLoadImage(AppContext& context, QWidget* parent = nullptr);

    QString LDocID;     // the document the picture belongs to
    QString LFilGrpID;  // its file group: the upload kind and the group of the registered pair

    // Loads the picture file as "选择图片" does after the open dialog; false when it is not a readable picture.
    bool openPictureFile(const QString& path);

    // The controls, named as the tests find them.
    QStackedWidget* pcMain = nullptr;
    QWidget* tsSelect = nullptr;
    QWidget* tsEdit = nullptr;
    QWidget* tsSuccess = nullptr;
    QWidget* tsFail = nullptr;
    QPushButton* btnSelect = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnCancel1 = nullptr;
    imaging::CropView* ImageSource = nullptr;
    QToolButton* btnRect = nullptr;
    QToolButton* btnEllipse = nullptr;
    QToolButton* btnText = nullptr;
    QToolButton* btnUndo = nullptr;
    imaging::ColorSwatches* colors = nullptr;
    imaging::AnnotationView* ImageEdit = nullptr;
    QLineEdit* edtName = nullptr;
    QPlainTextEdit* memRemark = nullptr;
    QPushButton* btnUpload = nullptr;
    QPushButton* btnCancel2 = nullptr;
    QPushButton* btnSuccessClose = nullptr;
    QPushButton* btnPrior = nullptr;
    QPushButton* btnFailClose = nullptr;

public slots:
    void reject() override;

private slots:
    void btnSelectClick();
    void btnNextClick();
    void btnUploadClick();
    void toolClick(QToolButton* button);
    void btnUndoClick();

private:
    QWidget* buildSelectPage();
    QWidget* buildEditPage();
    QWidget* buildResultPage(bool success);
    void SyncToolButtons();
    // The square picture of the side written to a temporary JPEG and uploaded; its file id, or empty.
    QString MakeAndUploadJpeg(int side);
    // Asks before leaving with a chosen picture that was not sent; closes with 2 on Yes.
    void leave();

    QString Ffullname;
};
