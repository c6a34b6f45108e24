// The document page ("单据信息") and the titles of a document's conversation against the demo server, per kind of
// document: an enquiry in the enquiry's own state words under the quoting prefix, an order and a delivery note in
// the order's words under their own caption, and every part listed under its own vehicle.

#include "chat/kqChat.HWXChat.h"
#include "chat/kqPanelGrid.Tabs.Pages.h"
#include "chat/pages/kqPanelGrid.Tabs.Conversation.h"
#include "chat/pages/kqPanelGrid.Tabs.DocumentPage.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/core/Guid.h"
#include "platform/core/Vocabulary.h"
#include "tests/chat/tools/LiveChatFixture.h"
#include "tests/support/DialogDriver.h"

#include <QHash>
#include <QLabel>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A reference to the vocabulary's platform code; openCase compares a case's counterpart with it.
const QString& kDocPagesPlatform = domain::codes::corpPlatform;
const QString kDocPagesSupplier = u"5A1E0000-0000-4000-8000-000000000001"_s;  // 申城汽配城
const QString kDocPagesClerk = u"5A1E0001-0000-4000-8000-000000000001"_s;     // its 王强

// A vehicle band of the page with the parts listed under it: each band and part as the texts of its labels.
struct ShownVehicle {
    QStringList band;
    QList<QStringList> parts;
    // The defaulted comparison lets EXPECT_EQ compare whole lists: band texts, then parts, each in
    // order.
    bool operator==(const ShownVehicle&) const = default;
};

// Walks the bands in grid order: a band without BParentBand opens a new vehicle and is remembered
// by pointer, a band with one is added to that vehicle's parts. A child met before its parent, or
// under another child, is left out, since only top-level bands are indexed.
QList<ShownVehicle> vehiclesShown(kq::TDocumentPage* page)
{
    QList<ShownVehicle> out;
    QHash<kq::TkqBand*, qsizetype> index;
    for (kq::TkqBand* b : page->FOrderlistgrid.grid->bands()) {
        QStringList texts;
        for (kq::TkqDBLable* l : b->labels())
            texts << l->text();
        if (!b->BParentBand) {
            index.insert(b, out.size());
            out.append({texts, {}});
        } else if (index.contains(b->BParentBand)) {
            out[index.value(b->BParentBand)].parts.append(texts);
        }
    }
    return out;
}

// Renders the vehicles for a failure message: one line per vehicle with its label texts joined by
// " / ", each part on an indented line below it.
std::string describe(const QList<ShownVehicle>& vehicles)
{
    QStringList lines;
    for (const ShownVehicle& v : vehicles) {
        lines << v.band.join(u" / "_s);
        for (const QStringList& p : v.parts)
            lines << u"    "_s + p.join(u" / "_s);
    }
    return lines.join(u'\n').toStdString();
}

// How a conversation is opened, as the document's form calls it, and what it shows. Numbers are the demo's (they
// carry today's date): `{number}` and `{caption}` stand for them in the expected texts.
struct DocumentPageCase {
    // Also the test's parameter name, which gtest accepts only when it is unique and made of
    // letters, digits and underscores.
    const char* name;
    QString numberSql;   // the document number the page shows
    QString captionSql;  // the caption the form opens the conversation with
    QString topicSql;    // the topic (after `prepare`)
    QString prepare;     // gives the document or line its topic, as the form's topic request would
    // counterpart is passed as the chat's company and, unless it is the platform, also as
    // ChatCropGUID; clerk is the addressee and orderId the document.
    QString counterpart, clerk, orderId;
    // tab is compared with the sheet caption as is; bar is compared with ChatCaption after
    // {caption} is filled in.
    QString tab, bar;
    // Only the band texts get their placeholders filled before comparing; part texts are compared
    // literally.
    QList<ShownVehicle> vehicles;
};

// Demo rows the cases' SQL reads; each query embeds one of these fixed ids.
const QString kEnquiry2 = u"E1A70000-0000-4000-8000-000000000002"_s;
const QString kOrder7 = u"D0C70000-0000-4000-8000-000000000007"_s;
const QString kOrder12Line1 = u"D0C70001-0000-4000-8000-000000120001"_s;
const QString kNote12 = u"D0C70004-0000-4000-8000-000000000012"_s;

// The enquiry's topic already exists, so its prepare is empty; the order and the delivery note
// first get a topic written with Lever 2. The delivery note's number comes from DocNum but its
// caption from FrDocNum, a different column.
QList<DocumentPageCase> documentPageCases()
{
    return {
        {"AnEnquiryBeingQuotedInItsOwnWords",
         u"SELECT DocNum FROM OIDD WHERE DocEntry = '"_s + kEnquiry2 + u"'"_s,
         u"SELECT DocNum FROM OIDD WHERE DocEntry = '"_s + kEnquiry2 + u"'"_s,
         u"SELECT ChatGUID FROM OIPD WHERE InquiryID = '"_s + kEnquiry2 + u"' AND SerialNo = 1"_s,
         {},
         kDocPagesSupplier,
         kDocPagesClerk,
         kEnquiry2,
         u"正在报价:申城汽配城"_s,
         u"正在报价:申城汽配城{caption}"_s,
         {{{u"车型:青驰 Q5 2014款 1.4T 自动"_s, u"{number}"_s, u"报价中"_s},
           {{u"前刹车片"_s, u"1"_s, u"报价中"_s},
            {u"前刹车盘"_s, u"2"_s, u"报价中"_s},
            {u"左前门饰板卡扣"_s, u"6"_s, u"报价中"_s}}}}},
        {"AnOrderOfTwoVehiclesListsEachPartUnderItsVehicle",
         u"SELECT DocNum FROM OPOR WHERE DocEntry = '"_s + kOrder7 + u"'"_s,
         u"SELECT DocNum FROM OPOR WHERE DocEntry = '"_s + kOrder7 + u"'"_s,
         u"SELECT ChatGUID FROM OPOR WHERE DocEntry = '"_s + kOrder7 + u"'"_s,
         u"UPDATE OPOR SET ChatGUID = '6C4A7000-0000-4000-8000-000000000007', Lever = 2 WHERE DocEntry = '"_s
             + kOrder7 + u"'"_s,
         kDocPagesPlatform,
         {},
         kOrder7,
         u"澄岚平台"_s,
         u"澄岚平台{caption}"_s,
         {{{u"车型:青驰 Q5 2014款 1.4T 自动"_s, u"{number}"_s, u"已报价/确认"_s},
           {{u"前刹车片"_s, u"1"_s, u"已报价/确认"_s}}},
          {{u"车型:青驰 Q5 2014款 1.8T 自动"_s, u"{number}"_s, u"已报价/确认"_s},
           {{u"空调滤清器"_s, u"1"_s, u"已报价/确认"_s}}}}},
        {"ADeliveryNoteOfTwoVehiclesInTheOrdersWords",
         u"SELECT DocNum FROM ODLN WHERE DocEntry = '"_s + kNote12 + u"'"_s,
         u"SELECT FrDocNum FROM ODLN WHERE DocEntry = '"_s + kNote12 + u"'"_s,
         u"SELECT ChatGUID FROM POR1 WHERE DatarowID = '"_s + kOrder12Line1 + u"'"_s,
         u"UPDATE POR1 SET ChatGUID = '6C4A7001-0000-4000-8000-000000000012', Lever = 2 WHERE DatarowID = '"_s
             + kOrder12Line1 + u"'"_s,
         kDocPagesSupplier,
         kDocPagesClerk,
         kNote12,
         u"申城汽配城"_s,
         u"申城汽配城{caption}"_s,
         {{{u"车型:星途 T3 2013款 2.0L 自动"_s, u"{number}"_s, u"已收货"_s}, {{u"前减震器"_s, u"1"_s, u"已收货"_s}}},
          {{u"车型:青驰 Q5 2014款 1.8T 自动"_s, u"{number}"_s, u"已收货"_s},
           {{u"机油滤清器"_s, u"4"_s, u"已收货"_s}}}}},
    };
}

class DocumentPages : public LiveChatFixture, public testing::WithParamInterface<DocumentPageCase> {
protected:
    kq::TConversationSheet* openCase(const DocumentPageCase& c, QString& number, QString& caption)
    {
        // prepare runs first because topicSql reads the topic it writes.
        if (!c.prepare.isEmpty())
            client.srv.exec(c.prepare);
        number = client.srv.scalar(c.numberSql).toString();
        caption = client.srv.scalar(c.captionSql).toString();
        const QString topic = client.srv.scalar(c.topicSql).toString();
        // An empty number or topic returns null, which fails the test's first assertion together
        // with any shown messages.
        if (number.isEmpty() || topic.isEmpty())
            return nullptr;
        // The platform counterpart goes with an empty ChatCropGUID; any other counterpart is also
        // its own chat company.
        const QString addUserCorp = c.counterpart == kDocPagesPlatform ? QString() : c.counterpart;
        // Lever and Chattype are both 2 for every kind.
        facade->Chat(topic, c.counterpart, c.clerk, c.orderId, 2, 2, addUserCorp, caption);
        chat::TFrmHWXChat* window = facade->chatWindow();
        // Exactly one sheet is expected; any other count, none after a refusal included, returns
        // null.
        if (window->kqpgcntrlChat->Pagecount() != 1)
            return nullptr;
        return qobject_cast<kq::TConversationSheet*>(window->kqpgcntrlChat->Getpage(0));
    }
};

TEST_P(DocumentPages, ShowTheirStatesTitlesAndVehicles)
{
    const DocumentPageCase& c = GetParam();
    QString number, caption;
    kq::TConversationSheet* page = openCase(c, number, caption);
    ASSERT_TRUE(page) << client.ui.texts().join(u'|').toStdString();
    // No message shown: the server accepted the topic.
    EXPECT_TRUE(client.ui.texts().isEmpty()) << client.ui.texts().join(u'|').toStdString();
    // Takes the text by value, so replace works on a copy and the case stays unchanged.
    const auto fill = [&](QString text) {
        return text.replace(u"{number}"_s, number).replace(u"{caption}"_s, caption);
    };
    EXPECT_EQ(page->Caption(), c.tab);
    EXPECT_EQ(page->Cropinfoa.ChatCaption, fill(c.bar));
    QList<ShownVehicle> expected = c.vehicles;
    for (ShownVehicle& v : expected)
        for (QString& text : v.band)
            text = fill(text);
    const QList<ShownVehicle> shown = vehiclesShown(page->documentPage());
    EXPECT_EQ(shown, expected) << describe(shown);
}

// Names each instance after its case, giving for example
// Kinds/DocumentPages.ShowTheirStatesTitlesAndVehicles/AnEnquiryBeingQuotedInItsOwnWords.
INSTANTIATE_TEST_SUITE_P(Kinds, DocumentPages, testing::ValuesIn(documentPageCases()),
                         [](const testing::TestParamInfo<DocumentPageCase>& info) { return info.param.name; });

class DocumentPageScreenshot : public LiveChatFixture {};

TEST_F(DocumentPageScreenshot, AnOrderOfTwoVehicles)
{
    // Reuses the order case at index 1, the one with two vehicles.
    const DocumentPageCase c = documentPageCases().at(1);
    client.srv.exec(c.prepare);
    const QString topic = client.srv.scalar(c.topicSql).toString();
    const QString number = client.srv.scalar(c.numberSql).toString();
    // Unlike openCase no clerk and no ChatCropGUID are passed, and the number serves as caption;
    // for this case numberSql and captionSql are the same query anyway.
    ASSERT_EQ(facade->Chat(topic, c.counterpart, QString(), c.orderId, 2, 2, QString(), number), 0);
    chat::TFrmHWXChat* window = facade->chatWindow();
    ASSERT_EQ(window->kqpgcntrlChat->Pagecount(), 1);
    auto* page = qobject_cast<kq::TConversationSheet*>(window->kqpgcntrlChat->Getpage(0));
    ASSERT_TRUE(page && page->FPagectlinfo);
    // Switches the sheet's inner page control to its second page before showing, so the screenshot
    // shows that page.
    page->FPagectlinfo->setActivepage(page->FPagectlinfo->Getpage(1));
    window->show();
    // The same two vehicles as in the parameterised order case.
    EXPECT_EQ(vehiclesShown(page->documentPage()).size(), 2);
    EXPECT_TRUE(testsupport::saveScreenshot(window, u"chat_document_page_order_two_vehicles"_s));
}

}  // namespace
