/*
 * Fake chat requests and a page fixture for the conversation page tests. FakeRequests records
 * every business call, download and upload in order, then answers through replaceable function
 * members, with HWX_NewChat answered from the Topic held in `topic`. PageTest builds a page
 * control over these requests with fixed login data and replaces the shared page tools with
 * recorders and a settable clock. It restores the tools on destruction. open() drives Newpage and
 * hands back the new conversation page.
 */
#include "tests/chat/pages/PageFixture.h"

#include "platform/core/Guid.h"
#include "platform/core/Vocabulary.h"

namespace pagetest {

// Each member pair becomes one row of user id, caption and the same item id, so
// membersTable({{kOther, u"老周"}}, kItemA) gives the single row (kOther, 老周, kItemA).
rpc::Table membersTable(const QList<std::pair<QString, QString>>& members, const QString& item)
{
    QList<QList<rpc::Value>> rows;
    for (const auto& [user, caption] : members)
        rows.append({rpc::Value(user), rpc::Value(caption), rpc::Value(item)});
    return ScriptedTransport::table({u"UserGUID"_s, u"userCaption"_s, u"ChatCropItemGUID"_s}, rows);
}

// Builds the reply from eight tables in a fixed order: the result code from t.result, an empty
// table, the other side's item, its members, the own item, its members, then one document and its
// two lines. The member tables carry kItemA and kItemB, matching the item ids in the side and own
// tables.
rpc::Value newChatReply(const Topic& t)
{
    const rpc::Table side = ScriptedTransport::table(
        {u"ChatCropItemGUID"_s, u"ChatCropGUID"_s, u"ShortName"_s, u"CropGUID"_s, u"DocNum"_s, u"ChatGuid"_s,
         u"Lever:i"_s, u"Order"_s, u"Caption"_s},
        {{rpc::Value(kItemA), rpc::Value(kChat), rpc::Value(t.shortNameA), rpc::Value(kOtherCorp), rpc::Value(u"X1"_s),
          rpc::Value(u"TOPIC-1"_s), rpc::Value(t.level), rpc::Value(QString()), rpc::Value(t.caption)}});
    const rpc::Table own = ScriptedTransport::table(
        {u"ChatCropItemGUID"_s, u"ChatCropGUID"_s, u"ShortName"_s, u"CropGUID"_s},
        {{rpc::Value(kItemB), rpc::Value(kChat), rpc::Value(t.shortNameB), rpc::Value(kMyCorp)}});
    const rpc::Table documents = ScriptedTransport::table(
        {u"DocEntry"_s, u"Name"_s, u"DocNum"_s, u"STATUS"_s},
        {{rpc::Value(u"D1"_s), rpc::Value(u"澄驰 帕瑞 2016款"_s), rpc::Value(u"XJ2412100001"_s),
          rpc::Value(domain::codes::pstPending)}});
    // Both lines point at document D1 through InquiryID, one pending and one confirmed.
    const rpc::Table lines = ScriptedTransport::table(
        {u"DocEntry"_s, u"InquiryID"_s, u"Name"_s, u"Num"_s, u"STATUS"_s},
        {{rpc::Value(u"L1"_s), rpc::Value(u"D1"_s), rpc::Value(u"前保险杠"_s), rpc::Value(u"1"_s),
          rpc::Value(domain::codes::pstPending)},
         {rpc::Value(u"L2"_s), rpc::Value(u"D1"_s), rpc::Value(u"左前大灯"_s), rpc::Value(u"2"_s),
          rpc::Value(domain::codes::pstConfirmed)}});
    return ScriptedTransport::withTables({ScriptedTransport::table({u"result:i"_s}, {{rpc::Value(t.result)}}),
                                          rpc::Table{}, side, membersTable(t.membersA, kItemA), own,
                                          membersTable(t.membersB, kItemB), documents, lines})
        .reply;
}

FakeRequests::FakeRequests()
{
    // `topic` is read at call time, so a test may change requests.topic before open() and the
    // reply follows it; any other business gets the plain ok reply, and returning true marks the
    // call as successful.
    answer = [this](const QString& business, const ParamText&, rpc::Value& reply) {
        if (business == u"HWX_NewChat")
            reply = newChatReply(topic);
        else
            reply = ScriptedTransport::ok().reply;
        return true;
    };
    upload = [](const QString&, rpc::Value& reply) {
        // Each upload gets a fresh FileID from newGuidString, so the ids differ between uploads.
        reply = rpc::Record{{u"Result"_s, true}, {u"FileID"_s, guid::newGuidString()}};
        return true;
    };
    // Downloads fail by default; a test that needs one replaces `download`.
    download = [](const QString&, rpc::Value&) { return false; };
}

void FakeRequests::Opendata(QObject*, TOpenData& info, const ParamText& params, rpc::Value& reply)
{
    // The call is recorded before it is answered, so a call whose answer fails still shows up in
    // `calls`.
    calls.append({info.Business, params});
    info.Result = answer(info.Business, params, reply);
}

void FakeRequests::Downloadfile(QObject*, TOpenData& info, const QString& fileGuid, rpc::Value& reply)
{
    // Recorded under the name Download with the file id as its FileID parameter, so
    // callsOf(u"Download") finds it.
    calls.append({u"Download"_s, ParamText().add(u"FileID"_s, fileGuid)});
    info.Result = download(fileGuid, reply);
}

void FakeRequests::Updatefile(QObject*, TOpenData& info, const QString&, const QString&, const QString& fullName,
                              const QString&, rpc::Value& reply)
{
    // The upload goes into both `calls` and `uploads` before the refusal check, so a refused
    // upload still appears; when refused, `upload` is not called and the refusal text becomes
    // info.Error.
    calls.append({u"Upload"_s, ParamText().add(u"FileName"_s, fullName)});
    uploads << fullName;
    if (!uploadRefusal.isEmpty()) {
        info.Result = false;
        info.Error = uploadRefusal;
        return;
    }
    info.Result = upload(fullName, reply);
}

QStringList FakeRequests::businesses() const
{
    // Business names in call order, with repeats kept.
    QStringList out;
    for (const Call& c : calls)
        out << c.business;
    return out;
}

QList<FakeRequests::Call> FakeRequests::callsOf(const QString& business) const
{
    // Keeps call order; empty when the business was not called.
    QList<Call> out;
    for (const Call& c : calls)
        if (c.business == business)
            out << c;
    return out;
}

// savedTools copies the shared tools before the constructor body replaces them; the destructor
// writes that copy back.
PageTest::PageTest()
    : savedTools(chatpages::tools())
{
    window.resize(820, 640);
    pages = new kq::Tkqpagecontrol(ui, &window);
    pages->resize(820, 640);
    pages->Requests = &requests;
    // Logs in as kMe of kMyCorp under 管理员; a test may overwrite the short names before opening a
    // page.
    pages->Logininfo.UserLogin = true;
    pages->Logininfo.UserGUID = kMe;
    pages->Logininfo.UserShortName = u"管理员"_s;
    pages->Logininfo.CorpGUID = kMyCorp;
    pages->Logininfo.CorpShortName = u"青枫示范汽修"_s;
    pages->Frm = &window;
    pages->Showmessage = [this](const QString& text) { ui.showInfoBox(text); };
    // Every new page is a TConversationSheet, which open() counts on when it casts the last page.
    pages->Sheetfactory = [](kq::Tkqpagecontrol* pc) -> kq::Tkqtabsheet* { return new kq::TConversationSheet(pc); };
    chatpages::PageTools& t = chatpages::tools();
    t.showPicture = [this](QWidget*, ui::UiServices&, const QImage& p, const QString&) { picturesShown << p; };
    t.showUserCard = [this](QWidget*, const chat::UserCardData& c) { cardsShown << c; };
    t.takeScreenshot = [this](QWidget*, ui::UiServices&) { return screenshot; };
    // These lambdas capture this and read the members at each call, so setting `clock` or
    // `screenshot` in a test takes effect on the next call.
    t.now = [this] { return clock; };
    window.show();
}

PageTest::~PageTest()
{
    // Restoring drops the recorder lambdas, which capture this, before the fixture goes away.
    chatpages::tools() = savedTools;
}

kq::TConversationSheet* PageTest::open(int chatType, int initType)
{
    TInitSheetData init;
    init.AddType = 1;
    init.NeedOpenData = true;
    init.InitType = initType;
    init.ChatID = kChat;
    TChatData topic;
    topic.ChatID = u"TOPIC-1"_s;
    topic.ChatType = chatType;
    topic.Level = requests.topic.level;
    topic.DestCorpID = kOtherCorp;
    // A refused page leaves Pagecount unchanged, which is how null is returned; otherwise the new
    // page is taken to be the last one.
    const int before = pages->Pagecount();
    pages->Newpage(init, topic);
    if (pages->Pagecount() == before)
        return nullptr;
    // qobject_cast yields null if that page is not a TConversationSheet.
    return qobject_cast<kq::TConversationSheet*>(pages->Getpage(pages->Pagecount() - 1));
}

}  // namespace pagetest
