#pragma once
// The document page of a conversation ("单据信息"): the documents the topic is about, each with its car model, its
// number (a double click copies it) and its status, and under it its part lines (name, quantity, status).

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

    MemTable FOrderlistkbmtablemaster;  // documents: DocEntry, Name, DocNum, STATUS
    MemTable FOrderlistkbmtable;        // part lines: DocEntry, InquiryID, Name, Num, STATUS
    QWidget* FOrderlistpanel = nullptr;
    infopage::GridBox FOrderlistgrid;

    void fill(const rpc::Table& documents, const rpc::Table& lines);

private:
    void setUpTemplates();
};

}  // namespace kq
