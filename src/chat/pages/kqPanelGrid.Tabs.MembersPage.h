#pragma once
// The members page of a conversation ("参与人员"): the counterpart's company and members (side A, four a page)
// above the own company and members (side B, two a page). Internal topics show the own side only, eight a page.
// A click on a member opens the member's card.

#include "chat/kqPanelGrid.kqPublic.h"
#include "chat/pages/ConversationPage.h"
#include "chat/pages/InfoPageParts.h"
#include "platform/core/MemTable.h"

class QLabel;

namespace kq {

class TkqBand;

class TMembersPage : public ConversationPart {
    Q_OBJECT
public:
    TMembersPage(TConversationSheet* conversation, QWidget* parent);
    ~TMembersPage() override;

    MemTable FGropkbmtablea;
    MemTable FGropkbmtableb;
    QWidget* FGropcaptiona = nullptr;
    QLabel* FGroplbshortnamea = nullptr;
    QLabel* FGroplbqianminga = nullptr;
    QWidget* FGropcaptionb = nullptr;
    QLabel* FGroplbshortnameb = nullptr;
    infopage::GridBox FGropgridpanela;
    infopage::GridBox FGropgridpanelb;

    void setSideA(const TCorpData& side);
    void setSideB(const TCorpData& side);
    // Replaces a side's members (`keepWhenEmpty`: an answer without rows leaves them as they are).
    void fillA(const rpc::Table& members, bool keepWhenEmpty);
    void fillB(const rpc::Table& members, bool keepWhenEmpty);
    // Internal topics: the own side alone, eight a page.
    void showOwnSideOnly(bool on);
    bool ownSideOnly() const { return m_ownOnly; }
    QStringList sideBUserIds() const;
    // Asks for a member's card and shows it.
    void openCard(const QString& userGuid);

private:
    QWidget* makeCaption(const QRect& geometry, QLabel*& shortName, QLabel** signature);
    void setUpTemplate(infopage::GridBox& g, MemTable* table, const QString& tag);
    void fill(infopage::GridBox& g, MemTable& table, const rpc::Table& members, bool keepWhenEmpty);

    bool m_ownOnly = false;
};

}  // namespace kq
