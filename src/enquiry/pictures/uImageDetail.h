#pragma once
// TFrmImageDetail: one large picture under a faint mark, with its company, uploader, date, name and size, and
// its remark, which the owning company may change. ModalResult 1 when a new remark was saved, else 2.

#include "frame/uBase.h"

#include <QImage>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace imaging {
class ZoomImageView;
}

class TFrmImageDetail : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmImageDetail(AppContext& context, QWidget* parent = nullptr);

    QString imageID;  // the large picture's file id

    // The picture (with the mark laid over it once); false when the file is not a readable picture.
    bool loadPictureFile(const QString& path);
    void setPicture(const QImage& picture);

    // The values shown beside the picture.
    void setDetails(const QString& company, const QString& creator, const QString& date, const QString& name,
                    const QString& size, const QString& remark);
    QString remark() const;
    // Hides "修改备注" for pictures of other companies.
    void setRemarkEditable(bool editable);

    imaging::ZoomImageView* ImageView = nullptr;
    QLabel* lblCorp = nullptr;
    QLabel* lblCreMan = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblSize = nullptr;
    QPlainTextEdit* memRemark = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnCancelEdit = nullptr;
    QPushButton* btnClose = nullptr;

public slots:
    void reject() override;

private slots:
    void btnEditClick();
    void btnCancelEditClick();
    void btnCloseClick();

private:
    void endEditing();

    QString FIRemark;
    bool FIsChange = false;
};
