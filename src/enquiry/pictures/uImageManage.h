#pragma once
// TFrmImageManage: the pictures of one document (or document line), as thumbnails in three lists by who
// supplied them (customer, supplier, platform); for a purchase line a second tab holds the vehicle pictures of
// the enquiry it was quoted from. A click shows a picture's remark and owner, a double click opens the detail,
// "新增图片" the upload. The caller sets the fields, runs refresh(), shows the form and reads HasAppend.

#include "enquiry/pictures/PictureRules.h"
#include "frame/uBase.h"
#include "platform/core/ParamText.h"

#include <QList>
#include <QString>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TFrmImageManage : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmImageManage(AppContext& context, QWidget* parent = nullptr);

    QString DocID;
    QString DocID2;      // purchase lines only: the enquiry line they were quoted from
    QString ImageGroup;  // the file group of DocID; new pictures are uploaded into it
    QString ImgGrp2;     // the file group of DocID2
    bool HasAppend = false;

    // Loads the pictures (the form loads nothing by itself when shown).
    void refresh();

    using SmallRow = pictures::ThumbnailRow;
    using LargeRow = pictures::PictureRow;
    const QList<LargeRow>& largePictures(int tab) const { return m_large[tab]; }
    QListWidget* list(int tab, int owner) const { return m_lists[tab][owner]; }

    QTabWidget* pcImage = nullptr;
    QPlainTextEdit* memRemark = nullptr;
    QLabel* lblOwner = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnClose = nullptr;

private slots:
    void btnAddClick();
    void ShowPictureRemark(QListWidgetItem* item);
    void OpenPictureDetail(QListWidgetItem* item);

private:
    QWidget* buildTab(int tab);
    // Fills one tab from the reply of DataAction 2 or 7; false after a failed call.
    bool fillTab(int tab, const ParamText& params);
    // Shows or hides the tabs of the two picture kinds.
    void showTabs(bool shown);
    void clearTab(int tab);
    // The tab, owner and large row of a list item; null row when it has none.
    const LargeRow* largeRowOf(QListWidgetItem* item, int* tab = nullptr, int* owner = nullptr) const;
    QString cachedFile(const QString& fileId);

    QListWidget* m_lists[2][3] = {};
    QList<SmallRow> m_small[2];
    QList<LargeRow> m_large[2];
    QLabel* m_platformHeader[2] = {};
    int m_loads = 0;  // a newer refresh makes the answers of an older one stale
};
