#pragma once
// The member picker ("用户选择"): the user ticks the colleagues to add to the current topic or to a new group.
// Values in, result out: the caller sets `addtype`, hands the topic to GetUser, fills the two contact tables,
// calls Filltree and runs the dialog; only "添加" accepts it, and NewChat then holds the ticked users (and, for a
// new group, its caption).

#include "chat/kqPanelGrid.kqPublic.h"
#include "platform/core/MemTable.h"

#include <QDialog>
#include <QPoint>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace ui {
class UiServices;
}


namespace kq {

class TkqPanelGrid;
class TkqBand;
class TkqDBLable;
class TkqScrollBox;

class TfrmKqSelectUser : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKqSelectUser(ui::UiServices& services, QWidget* parent = nullptr);
    ~TfrmKqSelectUser() override;

    TChatData NewChat;
    QString ordercaption;
    int addtype = 0;  // 0: add to the current topic; 1: a new group
    MemTable kbmtbl3;  // groups: DocEntry, Name
    MemTable kbmtbl4;  // users: USERGUID, Name, ShowName, state, DepID

    QLabel* lblHint = nullptr;
    QLabel* lblCaption = nullptr;
    QLineEdit* edtCaption = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnAdd = nullptr;
    QToolButton* btnClose = nullptr;
    TkqPanelGrid* grid = nullptr;

    // Prepares the picker for a topic (before its tables are filled).
    void GetUser(const TChatData& chat);
    // Builds the contact tree from the two tables, the topic's members ticked.
    void Filltree();
    // The label highlighted by the search last; null when none.
    TkqDBLable* markedLabel() const { return m_markedLabel; }

public slots:
    void btnAddClick();
    void btnNextClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    ui::UiServices& m_ui;
    QWidget* buildHead();
    QHBoxLayout* buildSearchRow();
    TkqScrollBox* buildList();
    void buildTemplates();
    void appendBand(TkqBand* band);
    // Highlights the first label containing the search text from band `from` on; false when there is none.
    bool markFrom(int from);
    void clearMarks();

    TkqScrollBox* m_box = nullptr;
    int m_nextBand = 0;  // where "下一个" goes on; -1 after the last match
    TkqDBLable* m_markedLabel = nullptr;
};

}  // namespace kq
