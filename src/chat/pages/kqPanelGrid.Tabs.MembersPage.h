#pragma once
// The members page of a conversation ("参与人员"): the counterpart's company and members (side A, four a page)
// above the own company and members (side B, two a page). Where a third party takes part (the platform beside the
// workshop and its supplier), its company and members stand between the two, and each list holds two a page.
// Internal topics show the own side only, eight a page. A click on a member opens the member's card.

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
    // The third party: shown only while a list of counterpart members holds members of another side than A's.
    MemTable FGropkbmtablec;
    QWidget* FGropcaptionc = nullptr;
    QLabel* FGroplbshortnamec = nullptr;
    infopage::GridBox FGropgridpanelc;

    void setSideA(const TCorpData& side);
    void setSideB(const TCorpData& side);
    // Replaces a side's members (`keepWhenEmpty`: an answer without rows leaves them as they are). The counterpart's
    // list may hold another party's members too (rows of another side than A's, naming their company in
    // ShortName): they are listed under that company.
    void fillA(const rpc::Table& members, bool keepWhenEmpty);
    void fillB(const rpc::Table& members, bool keepWhenEmpty);
    // Internal topics: the own side alone, eight a page.
    void showOwnSideOnly(bool on);
    bool ownSideOnly() const { return m_ownOnly; }
    bool showsThirdParty() const { return m_third; }
    QStringList sideBUserIds() const;
    // Asks for a member's card and shows it.
    void openCard(const QString& userGuid);

private:
    QWidget* makeCaption(const QRect& geometry, QLabel*& shortName, QLabel** signature);
    void setUpTemplate(infopage::GridBox& g, MemTable* table, const QString& tag);
    void fill(infopage::GridBox& g, MemTable& table, const rpc::Table& members, bool keepWhenEmpty);
    // Places the captions and lists top down: A, the third party where there is one, B.
    void arrange();

    bool m_ownOnly = false;
    bool m_third = false;
    QString m_sideAItem;
};

}  // namespace kq
