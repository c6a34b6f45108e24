#pragma once
// The page of one conversation in the chat window: a caption bar that carries the topic's title and drags the
// window, the send panel, and on the right a small information control with the members, the document, the
// shared files and the history. The chat window's page control makes it through its Sheetfactory.

#include "chat/kqPanelGrid.Tabs.Pages.h"

#include <QPoint>
#include <QPointer>

class QLabel;

namespace kq {

class Tchartpanel;
class TMembersPage;
class TDocumentPage;
class TSharedFilesPage;
class THistoryPage;

// The caption bar: a gradient from the page control's end colour to its colour; dragging it moves the window.
class Tmovebasepanel : public QWidget {
    Q_OBJECT
public:
    Tmovebasepanel(QWidget* parent, QColor from, QColor to);
    QPointer<QWidget> LinkForm;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_from, m_to;
    bool Fcanmove = false;
    QPoint FDonwpoint;
};

class TConversationSheet : public Tkqtabsheet {
    Q_OBJECT
public:
    explicit TConversationSheet(Tkqpagecontrol* pagecontrol);
    ~TConversationSheet() override;

    Tmovebasepanel* Fcaptionpanel = nullptr;
    QLabel* FLbcropshortname = nullptr;
    Tkqpagecontrol* FPagectlinfo = nullptr;
    QWidget* Falclientpanel = nullptr;
    Tchartpanel* ChartPanel = nullptr;

    void NewSheet(const TInitSheetData& init, const TChatData& chat) override;
    void Addmsgto(const TMsgData& msg) override;
    // The message field: where a user writes.
    void takeFocus() override;

    TMembersPage* membersPage() const { return m_members; }
    TDocumentPage* documentPage() const { return m_document; }
    TSharedFilesPage* filesPage() const { return m_files; }
    THistoryPage* historyPage() const { return m_history; }
    Tkqtabsheet* infoPage(int index) const;

    // A business call of the pages of this conversation; true when it was answered.
    bool request(const QString& business, const ParamText& params, rpc::Value& reply);
    const TLoginData& login() const;
    // The user ids of the own side's members, in list order.
    QStringList sideBUserIds() const;
    // Closes this conversation (whichever page is active).
    void closePage();
    // Makes the history page active.
    void showHistory();

protected:
    void Filltopic(const rpc::Value& reply, const TChatData& chat) override;
    void Fillusers(const rpc::Value& reply) override;

private:
    void setTitles(const QString& bar, const QString& tab);
    TMembersPage* m_members = nullptr;
    TDocumentPage* m_document = nullptr;
    TSharedFilesPage* m_files = nullptr;
    THistoryPage* m_history = nullptr;
};

// A page of the information control; its content is one of the four pages, by AddType (2 to 5).
class TInfoSheet : public Tkqtabsheet {
    Q_OBJECT
public:
    TInfoSheet(Tkqpagecontrol* pagecontrol, TConversationSheet* conversation);
    void NewSheet(const TInitSheetData& init, const TChatData& chat) override;
    QWidget* content() const { return m_content; }

private:
    QPointer<TConversationSheet> m_conversation;
    QWidget* m_content = nullptr;
};

}  // namespace kq
