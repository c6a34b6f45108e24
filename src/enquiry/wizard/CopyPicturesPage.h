#pragma once
// Page "4.1复制图片" of the enquiry wizard: after a copied enquiry was saved, the source's vehicle pictures and
// the pictures of its lines as ticked 100 × 100 thumbnails; "开始复制图片" has the server attach the ticked ones
// to the new enquiry and its lines. The wizard form hosts the page: it hands over the source and the new
// enquiry's ids and its display lines, asks `hasPictures()` before it offers the copy, calls `start()` when the
// user wants it, and goes on when the page emits `finished()` (copied, or nothing to copy) or `cancelled()`.

#include "enquiry/wizard/CopyPicturesPageRequests.h"

#include <QList>
#include <QWidget>

class MemTable;
namespace rpc {
struct Table;
}
class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
struct AppContext;

class CopyPicturesPage : public QWidget {
    Q_OBJECT
public:
    explicit CopyPicturesPage(AppContext& context, QWidget* parent = nullptr);

    // The source enquiry and the copy saved from it.
    void setDocuments(const QString& sourceId, const QString& newId);
    // The vehicle pictures' file group (the caller's ImageGroup) and whether the source has vehicle pictures.
    void setVehiclePictures(const QString& imageGroup, bool hasCarImg);
    // The wizard's display lines (DocEntry, ObjectID, Status); read when asked, never changed. A line's ObjectID
    // is the line the copy of its pictures goes to.
    void setDisplayLines(MemTable* lines);

    // HasImg: the source has vehicle pictures, or its lines have pictures of the customer (asked from the server;
    // a failed request shows the query error and answers false).
    bool hasPictures();
    // Lists the pictures of the source and ticks them all.
    void start();

    QListWidget* LvCar = nullptr;
    QListWidget* LvPart = nullptr;
    QCheckBox* chkCar1 = nullptr;   // "全选"
    QCheckBox* chkCar2 = nullptr;   // "反选", hidden
    QCheckBox* chkPart1 = nullptr;
    QCheckBox* chkPart2 = nullptr;
    QPushButton* btnCopyImage = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnPrior = nullptr;  // "上一步", hidden

    const QList<copypictures::PictureItem>& carPictures() const { return m_car; }
    const QList<copypictures::PictureItem>& partPictures() const { return m_part; }

signals:
    void finished();
    void cancelled();

public slots:
    void btnCopyImageClick();
    void btnCancelClick();

private:
    QWidget* buildSection(const QString& caption, QListWidget*& list, QCheckBox*& all, QCheckBox*& invert,
                          const QString& name);
    // The ids of the live display lines in list order.
    QStringList tileIds() const;
    QString objectIdOf(const QString& lineId) const;

    void LoadCopyCarLinks();
    void LoadCopyPartLinks();
    // Reads the reply of a pictures request into the items and rebuilds the list.
    void fillList(QListWidget* list, QList<copypictures::PictureItem>& items, const rpc::Table& small,
                  const rpc::Table& large, bool lines);
    void setAllTicks(QListWidget* list, bool ticked);
    void invertTicks(QListWidget* list);
    void toggleTick(QListWidgetItem* item);
    void ShowPictureDetail(QListWidgetItem* item);
    // Sends one copy request; false when it was refused (the box was shown).
    bool sendCopy(const QList<copypictures::CopyItem>& items, const QString& fileGroup);
    QList<copypictures::CopyItem> tickedItems(QListWidget* list, const QList<copypictures::PictureItem>& items,
                                              int* ticked) const;

    AppContext& m_context;
    QString m_sourceId;
    QString m_newId;
    QString m_imageGroup;
    bool m_hasCarImg = false;
    MemTable* m_lines = nullptr;
    QList<copypictures::PictureItem> m_car;
    QList<copypictures::PictureItem> m_part;
    int m_loads = 0;
};
