#pragma once
// The chat's page control: one page per open conversation, each a tab of the chat's tab control. The same class
// serves as the small information control inside a conversation page. Pages never touch a connection: every
// request goes through the ChatRequests the chat window (or a test) hands in.

#include "chat/kqPanelGrid.kqPublic.h"
#include "chat/tabs/kqPanelGrid.Tabs.h"
#include "platform/core/ParamText.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class MemTable;
class QIODevice;
class QLabel;
class QTextBrowser;
namespace ui {
class UiServices;
}


namespace kq {

class Tkqpagecontrol;
class Tkqtabsheet;

// What the pages ask of the chat window: a business call, a file download, a file upload. Each call gets its own
// request record (TOpenData); Result says whether the call succeeded.
class ChatRequests {
public:
    virtual ~ChatRequests() = default;
    virtual void Opendata(QObject* sender, TOpenData& info, const ParamText& params, rpc::Value& reply) = 0;
    virtual void Downloadfile(QObject* sender, TOpenData& info, const QString& fileGuid, rpc::Value& reply) = 0;
    virtual void Updatefile(QObject* sender, TOpenData& info, const QString& kindId, const QString& title,
                            const QString& fullName, const QString& content, rpc::Value& reply) = 0;

    // Opendata for `business`: true when the call succeeded and the reply is no error.
    bool callBusiness(QObject* sender, const QString& business, const ParamText& params, rpc::Value& reply);
};

// A page. The conversation itself (members, document, send panel) is built by the page's own NewSheet/Opendata;
// this base shows the conversation's messages and its caption.
class Tkqtabsheet : public QWidget {
    Q_OBJECT
public:
    explicit Tkqtabsheet(Tkqpagecontrol* pagecontrol);
    ~Tkqtabsheet() override;

    Tkqpagecontrol* Pagecontrol() const { return Fpagecontrol; }
    int Pageindex() const;
    QString Caption() const { return Fcaption; }
    void setCaption(const QString& caption);
    bool Tabvisible() const { return Ftabvisible; }
    void setTabvisible(bool visible);
    bool Msghint() const { return Fmsghint; }
    void setMsghint(bool on);
    bool Firstactive() const { return Ffirstactive; }
    QColor Color() const { return Fcolor; }

    TCorpData Cropinfoa;  // the counterpart
    TCorpData Cropinfob;  // the own side

    // Builds the page for a new conversation.
    virtual void NewSheet(const TInitSheetData& init, const TChatData& chat);
    // Opens the topic on the server ("HWX_NewChat") and fills both sides. False when the server refused it (the
    // user was told why); the page is then removed by the caller.
    virtual bool Opendata(const TChatData& chat);
    // Adds members to the conversation ("HWX_ReGetUser"); the user list may be empty.
    virtual void Regetuser(const QString& itemA, const QString& itemB, const QStringList& users, int addType);
    // Appends a message to the conversation's message area.
    virtual void Addmsgto(const TMsgData& msg);
    // Takes the keyboard focus where a user of the page starts (the page itself here).
    virtual void takeFocus() { setFocus(); }

    // The message area (null on a page without one).
    QTextBrowser* Messages() const { return Fmessages; }

signals:
    // Every activation after the first.
    void Onactive();

protected:
    void paintEvent(QPaintEvent* event) override;
    // A business call through the page control's requests; the reply only when it was answered.
    bool call(const QString& business, const ParamText& params, rpc::Value& reply);
    // Fills the page from the answer of an opened topic; this base sets both sides and the titles.
    virtual void Filltopic(const rpc::Value& reply, const TChatData& chat);
    // Fills the members from the answer of a member refresh; this base keeps no members.
    virtual void Fillusers(const rpc::Value& reply);
    // Gives the page a content of its own: the caption, the message area and the layout of this base go (the
    // first time), `messages` (may be null) becomes the message area.
    void replaceContent(QTextBrowser* messages);
    // A page's title label: the platform's name in the title font and colour until a topic names the counterpart.
    static QLabel* makeTitle(QWidget* parent);

private:
    friend class Tkqpagecontrol;
    Tkqpagecontrol* Fpagecontrol;
    QString Fcaption;
    bool Ftabvisible = true;
    bool Fmsghint = false;
    bool Ffirstactive = false;
    QColor Fcolor = QColor(255, 255, 255);
    QTextBrowser* Fmessages = nullptr;
    QLabel* Ftitle = nullptr;
    bool Fbasecontent = true;  // the caption and message area of this base are still there
};

class Tkqpagecontrol : public Tkqcustomtabcontrol {
    Q_OBJECT
public:
    // The UI services its pages tell the user through and ask the user with.
    explicit Tkqpagecontrol(ui::UiServices& services, QWidget* parent = nullptr);
    ~Tkqpagecontrol() override;

    ui::UiServices& services() const { return m_services; }

    // --- what the chat window sets ----------------------------------------------------------------------------
    TLoginData Logininfo;
    // The live logged-in state of the main session (a copy taken once would go stale); Logininfo.UserLogin when
    // not set.
    std::function<bool()> Userlogin;
    ChatRequests* Requests = nullptr;
    QPointer<QWidget> Frm;  // closed when the last page goes
    // Makes the page of a new conversation (a test or the conversation module gives its own kind).
    std::function<Tkqtabsheet*(Tkqpagecontrol*)> Sheetfactory;
    // Tells the user something (a refused topic); the chat window shows it through the UI services.
    std::function<void(const QString&)> Showmessage;
    // Loads a chat picture for the message views.
    std::function<bool(const QString& fileId, QImage& picture)> Pictureloader;
    // Hands a file upload to the upload thread; the callback runs on the main thread when it was attempted, unless
    // the requester is gone by then. Unset: files cannot be sent.
    std::function<void(const TCallBackUpdateFile& request, QObject* requester,
                       std::function<void(const TUploadResult&)> callback)>
        Postupload;
    // The client's edition code; the document page's tab is hidden in "GS".
    QString Edition;

    // --- pages --------------------------------------------------------------------------------------------------
    int Pagecount() const { return int(Fpages.size()); }
    Tkqtabsheet* Getpage(int index) const;
    Tkqtabsheet* Activepage() const { return Factivepage; }
    void setActivepage(Tkqtabsheet* page);
    int Activepageindex() const;
    Tkqtabsheet* Findnextpage(Tkqtabsheet* curpage, bool goforward, bool checktabvisible) const;
    void Selectnextpage(bool goforward);
    Tkqtabsheet* Pagefortab(int tabindex) const;
    // Moves a page within the list (an index past the last is a programming error: logged, nothing moves).
    void Movepage(Tkqtabsheet* page, int newindex);
    // Closes a page (freed once its own calls have returned); the window closes with its last page.
    void Closepage(Tkqtabsheet* page);
    // Frees every page at once (the chat window's close-all).
    void Freeallpages();

    // --- chat entry points ------------------------------------------------------------------------------------
    void Newpage(const TInitSheetData& init, const TChatData& chat);
    TCheckData Hwx_check(const TChatData& newchat);
    bool Openuserdata(MemTable& dataset1, MemTable& dataset2, const QString& dataaction);
    // The page of a conversation (compared without regard to case); null when none is open.
    Tkqtabsheet* Pageofchat(const QString& chatCorpId) const;
    bool isLoggedIn() const { return Userlogin ? Userlogin() : Logininfo.UserLogin; }

    void Invalidatetabs() override;

signals:
    void Pagesempty();

protected:
    void Dopagechange() override;
    void Removeactivetab() override;
    void Movetab(int newindex) override;

private:
    friend class Tkqtabsheet;
    void activate(Tkqtabsheet* page, bool buildTime);
    void removePage(Tkqtabsheet* page);

    ui::UiServices& m_services;
    QList<Tkqtabsheet*> Fpages;
    Tkqtabsheet* Factivepage = nullptr;
    bool Fsyncing = false;
};

// One side of an opened topic from its row of the "HWX_NewChat" answer.
TCorpData sideOf(const rpc::Table& side);

// Downloads a shared file into an open stream through the page control's requests.
bool FetchSharedFile(Tkqpagecontrol* pagecontrol, const QString& fileGuid, QIODevice& stream);

}  // namespace kq
