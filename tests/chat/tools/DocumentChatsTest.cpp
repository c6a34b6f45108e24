// Conversations about documents against the demo server, with the real chat facade: a quotation's supplier and a
// delivery note's supplier are companies the workshop can talk to, a purchase order's conversation lists the
// order on its document page and a delivery note's the note, an enquiry's lists its processing state and its parts'
// names, and a topic the server refuses says why.

#include "chat/kqChat.HWXChat.h"
#include "chat/kqPanelGrid.Tabs.Pages.h"
#include "chat/pages/kqPanelGrid.Tabs.Conversation.h"
#include "chat/pages/kqPanelGrid.Tabs.DocumentPage.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/core/Guid.h"
#include "tests/chat/tools/LiveChatFixture.h"
#include "platform/core/Vocabulary.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kSupplier = u"5A1E0000-0000-4000-8000-000000000001"_s;  // the demo's 申城汽配城
const QString kClerk = u"5A1E0001-0000-4000-8000-000000000001"_s;     // its 王强
const QString& kCorpPlatform = domain::codes::corpPlatform;

QString orderId(int n)
{
    return u"D0C70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

// What the document page shows: per document band, its texts; per part band, its texts.
struct Shown {
    QList<QStringList> documents;
    QList<QStringList> parts;
};

Shown shown(kq::TDocumentPage* page)
{
    Shown s;
    for (kq::TkqBand* b : page->FOrderlistgrid.grid->bands()) {
        QStringList texts;
        for (kq::TkqDBLable* l : b->labels())
            texts << l->text();
        (b->BParentBand ? s.parts : s.documents).append(texts);
    }
    return s;
}

class DocumentChatsEndToEnd : public LiveChatFixture {
protected:
    kq::TConversationSheet* onlyPage()
    {
        chat::TFrmHWXChat* window = facade->chatWindow();
        if (window->kqpgcntrlChat->Pagecount() != 1)
            return nullptr;
        return qobject_cast<kq::TConversationSheet*>(window->kqpgcntrlChat->Getpage(0));
    }
    QString text(const QString& sql, const QVariantList& values)
    {
        return client.srv.scalar(sql, values).toString();
    }
};

TEST_F(DocumentChatsEndToEnd, AQuotationsSupplierIsTalkedToAboutTheEnquiry)
{
    // The second demo enquiry is being quoted; its first part has a quotation of 申城汽配城.
    const QString enquiry = u"E1A70000-0000-4000-8000-000000000002"_s;
    const QString topic = text(u"SELECT ChatGUID FROM OIPD WHERE InquiryID = ? AND SerialNo = 1"_s, {enquiry});
    ASSERT_FALSE(topic.isEmpty());
    const QString docNum = text(u"SELECT DocNum FROM OIDD WHERE DocEntry = ?"_s, {enquiry});
    // As the quotation's supplier link calls it.
    ASSERT_EQ(facade->Chat(topic, kSupplier, kClerk, enquiry, 2, 2, kSupplier, docNum), 0)
        << client.ui.texts().join(u'|').toStdString();
    EXPECT_TRUE(client.ui.texts().isEmpty()) << client.ui.texts().join(u'|').toStdString();
    kq::TConversationSheet* page = onlyPage();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->Caption().contains(u"申城汽配城"_s)) << page->Caption().toStdString();
    EXPECT_EQ(client.srv.count(u"HWXChatMembers"_s, u"UserGUID = ?"_s, {kClerk}), 1) << "the clerk takes part";

    // Its document page: the enquiry in its processing state, every part with its name.
    const Shown s = shown(page->documentPage());
    ASSERT_EQ(s.documents.size(), 1);
    EXPECT_TRUE(s.documents[0].contains(docNum));
    EXPECT_TRUE(s.documents[0].contains(u"报价中"_s)) << s.documents[0].join(u'|').toStdString();
    ASSERT_EQ(s.parts.size(), 3);
    EXPECT_TRUE(s.parts[0].contains(u"前刹车片"_s)) << s.parts[0].join(u'|').toStdString();
    for (const QStringList& part : s.parts) {
        EXPECT_FALSE(part.contains(u"未知"_s)) << part.join(u'|').toStdString();
        EXPECT_FALSE(part.value(1).trimmed().isEmpty() && part.value(0).trimmed().isEmpty())
            << part.join(u'|').toStdString();
    }
}

TEST_F(DocumentChatsEndToEnd, AnOrdersConversationListsTheOrderAndADeliveryNotesSupplierAnswers)
{
    // The whole order's conversation with the platform (the topic as the order list asks the server for it).
    const QString order = orderId(4);
    const QString topic = guid::newGuidString();
    client.srv.exec(u"UPDATE OPOR SET ChatGUID = ?, Lever = 2 WHERE DocEntry = ?"_s, {topic, order});
    const QString docNum = text(u"SELECT DocNum FROM OPOR WHERE DocEntry = ?"_s, {order});
    ASSERT_EQ(facade->Chat(topic, kCorpPlatform, QString(), order, 2, 2, QString(), docNum), 0)
        << client.ui.texts().join(u'|').toStdString();
    kq::TConversationSheet* page = onlyPage();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->Caption().contains(u"澄岚平台"_s)) << page->Caption().toStdString();
    Shown s = shown(page->documentPage());
    ASSERT_EQ(s.documents.size(), 1);
    EXPECT_TRUE(s.documents[0].contains(docNum));
    EXPECT_TRUE(s.documents[0].contains(u"已报价/确认"_s)) << s.documents[0].join(u'|').toStdString();
    EXPECT_EQ(s.parts.size(), client.srv.count(u"POR1"_s, u"DocEntry = ?"_s, {order}));
    facade->chatWindow()->kqpgcntrlChat->Closepage(page);

    // A shipped part's supplier, about its delivery note (as the delivery list's arrow calls it).
    const QString line = text(u"SELECT DatarowID FROM POR1 WHERE DocEntry = ? AND SerialNo = 1"_s, {orderId(10)});
    const QString supplier = text(u"SELECT SupplyID FROM POR1 WHERE DatarowID = ?"_s, {line});
    const QString clerk = text(u"SELECT q.CreMan FROM POR1 l JOIN OIPQ q ON q.DatarowID = l.InqPrcID "
                               u"WHERE l.DatarowID = ?"_s,
                               {line});
    const QString note = text(u"SELECT DlvCfmID FROM POR1 WHERE DatarowID = ?"_s, {line});
    ASSERT_FALSE(note.isEmpty());
    const QString partTopic = guid::newGuidString();
    client.srv.exec(u"UPDATE POR1 SET ChatGUID = ?, Lever = 2 WHERE DatarowID = ?"_s, {partTopic, line});
    client.ui.clear();
    ASSERT_EQ(facade->Chat(partTopic, supplier, clerk, note, 2, 2, supplier, QString()), 0)
        << client.ui.texts().join(u'|').toStdString();
    page = onlyPage();
    ASSERT_TRUE(page);
    const QString supplierName = text(u"SELECT CorpShortName FROM Corps WHERE CorpGUID = ?"_s, {supplier});
    ASSERT_FALSE(supplierName.isEmpty()) << "the supplier is a company";
    EXPECT_TRUE(page->Caption().contains(supplierName)) << page->Caption().toStdString();
    s = shown(page->documentPage());
    ASSERT_EQ(s.documents.size(), 1) << "the delivery note of the part";
    EXPECT_TRUE(s.documents[0].contains(u"已发货"_s)) << s.documents[0].join(u'|').toStdString();
}

TEST_F(DocumentChatsEndToEnd, ATopicTheServerRefusesSaysWhy)
{
    // A counterpart the platform does not know.
    const QString stranger = u"0BADC0DE-0000-4000-8000-000000000001"_s;
    facade->Chat(guid::newGuidString(), stranger, QString(), QString(), 3, 2, stranger, QString());
    EXPECT_EQ(client.ui.texts(), QStringList{u"您没有权限进入此沟通话题"_s});
    EXPECT_EQ(facade->chatWindow()->kqpgcntrlChat->Pagecount(), 0);
}

}  // namespace
