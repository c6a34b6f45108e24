#pragma once
// The document page of a conversation ("单据信息"): the documents the topic is about, a band for each vehicle of a
// document with its car model, the document's number (a double click copies it) and status, and under it the
// vehicle's part lines (name, quantity, status). States are told in the words of the documents' kind.

#include "chat/pages/ConversationLogic.h"
#include "chat/pages/InfoPageParts.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcValue.h"

#include <QWidget>

namespace kq {

class TDocumentPage : public QWidget {
    Q_OBJECT
public:
    explicit TDocumentPage(QWidget* parent);
    ~TDocumentPage() override;

    MemTable FOrderlistkbmtablemaster;  // documents, one row per vehicle: DocEntry, Name, DocNum, STATUS, DocKind
    MemTable FOrderlistkbmtable;        // part lines: DocEntry, InquiryID, Name, Num, STATUS
    QWidget* FOrderlistpanel = nullptr;
    infopage::GridBox FOrderlistgrid;

    void fill(const rpc::Table& documents, const rpc::Table& lines);
    chatpages::DocumentKind kind() const { return m_kind; }

private:
    void setUpTemplates();
    void addStatusCell(TkqBandTemplate& band, const QRect& at, int fontSize, MemTable& rows);

    chatpages::DocumentKind m_kind = chatpages::DocumentKind::None;
};

}  // namespace kq
