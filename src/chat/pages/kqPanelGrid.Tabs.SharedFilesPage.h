#pragma once
// The shared-files page of a conversation ("共享文件"): what the members shared, twelve a page, each to save
// ("下载") and, for the own ones, to remove ("删除"). The list loads whenever the page is turned to.

#include "chat/pages/ConversationPage.h"
#include "chat/pages/InfoPageParts.h"
#include "platform/core/MemTable.h"

namespace kq {

class TkqBand;

class TSharedFilesPage : public ConversationPart {
    Q_OBJECT
public:
    TSharedFilesPage(TConversationSheet* conversation, QWidget* parent);
    ~TSharedFilesPage() override;

    MemTable FSharelistkbmtable;  // DataRowID, GTfilename, GTfileguid, showname, SendManGUID
    QWidget* FSharelistpanel = nullptr;
    infopage::GridBox FSharelistgrid;

    // Loads the list of the conversation's files.
    void Loadlist();
    // "下载" and "删除" of a file band.
    void download(TkqBand* band);
    void remove(TkqBand* band);

private:
    void setUpTemplate();
};

}  // namespace kq
