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
class QTextBrowser;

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

    QTextBrowser* Messages() const { return Fmessages; }

signals:
    // Every activation after the first.
    void Onactive();

protected:
    void paintEvent(QPaintEvent* event) override;
    // A business call through the page control's requests; the reply only when it was answered.
    bool call(const QString& business, const ParamText& params, rpc::Value& reply);

private:
    friend class Tkqpagecontrol;
    Tkqpagecontrol* Fpagecontrol;
    QString Fcaption;
    bool Ftabvisible = true;
    bool Fmsghint = false;
    bool Ffirstactive = false;
    QColor Fcolor = QColor(255, 255, 255);
    QTextBrowser* Fmessages = nullptr;
    class QLabel* Ftitle = nullptr;
};

class Tkqpagecontrol : public Tkqcustomtabcontrol {
    Q_OBJECT
public:
    explicit Tkqpagecontrol(QWidget* parent = nullptr);
    ~Tkqpagecontrol() override;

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

    QList<Tkqtabsheet*> Fpages;
    Tkqtabsheet* Factivepage = nullptr;
    bool Fsyncing = false;
};

// Downloads a shared file into an open stream through the page control's requests.
bool FetchSharedFile(Tkqpagecontrol* pagecontrol, const QString& fileGuid, QIODevice& stream);

}  // namespace kq
