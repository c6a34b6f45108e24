#pragma once
// The main window's chat contacts (its right-hand page " 朵朵慧问讯 "): the company's people and group chats as
// cards under their groups, loaded anew from the chat service each time the area opens, searched as the user
// types ("下一个" moves to the next match), and opened in the chat window by a double-click.

#include "forms/FormRegistry.h"

#include <QWidget>

#include <functional>

struct AppContext;
class MemTable;
class QLineEdit;
class QPushButton;

namespace kq {
class TkqBand;
class TkqPanelGrid;
class TkqScrollBox;
}  // namespace kq

namespace chat::tools {

class TfrmChatContacts : public QWidget, public forms::IContactsPanel {
    Q_OBJECT
public:
    TfrmChatContacts(AppContext& context, QWidget* parent = nullptr);
    ~TfrmChatContacts() override;

    QWidget* widget() override { return this; }
    void panelOpening() override;

    // The id a person's new conversation gets (a fresh GUID unless a test sets it).
    void setNewChatId(std::function<QString()> make) { m_newChatId = std::move(make); }

    QLineEdit* edtSearch = nullptr;
    QPushButton* btnNext = nullptr;
    kq::TkqScrollBox* scrollBox = nullptr;
    kq::TkqPanelGrid* grid = nullptr;
    MemTable* kbmtbl3 = nullptr;  // groups
    MemTable* kbmtbl4 = nullptr;  // contacts

    // A double-click on a contact band (or its picture).
    void contactDblClick(kq::TkqBand* band);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGrid();
    void OnAppenBand(kq::TkqBand* band);
    void searchKeyReleased();
    void btnNextClick();

    AppContext& m_context;
    std::function<QString()> m_newChatId;
};

}  // namespace chat::tools
