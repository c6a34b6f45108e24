// The chat's page control: the pages as tabs, activation, closing, cycling, and the chat entry points.

#include "chat/kqPanelGrid.Tabs.Pages.h"

#include "chat/kqPanelGrid.kqPublic.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"

#include <QApplication>
#include <QIODevice>
#include <QLoggingCategory>
#include <QShortcut>

// Keeps the ordered list of conversation pages and copies the pages whose tab is visible into the
// base tab control's tab data, so a tab index and a page index differ whenever a page is hidden.
// Activation goes through activate, which swaps visibility, rebuilds the tabs and may emit
// Onactive; a user's tab choice comes back through Dopagechange, and Fsyncing keeps the control's
// own tab updates from re-entering it. Closing unlinks a page first and deletes it later; the last
// page going emits Pagesempty and closes Frm. Hwx_check and Openuserdata send their business calls
// through Requests.
Q_LOGGING_CATEGORY(lcPages, "orvane.chat.pages")

namespace kq {

Tkqpagecontrol::Tkqpagecontrol(ui::UiServices& services, QWidget* parent)
    : Tkqcustomtabcontrol(parent)
    , m_services(services)
{
    // Ctrl+Tab cycles forward; backward is bound to both Ctrl+Shift+Backtab and Ctrl+Shift+Tab,
    // covering both ways a Shift+Tab press can arrive. WidgetWithChildrenShortcut keeps them to
    // focus inside this control or its pages.
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    next->setContext(Qt::WidgetWithChildrenShortcut);
    connect(next, &QShortcut::activated, this, [this] { Selectnextpage(true); });
    auto* prior = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    prior->setContext(Qt::WidgetWithChildrenShortcut);
    connect(prior, &QShortcut::activated, this, [this] { Selectnextpage(false); });
    auto* prior2 = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
    prior2->setContext(Qt::WidgetWithChildrenShortcut);
    connect(prior2, &QShortcut::activated, this, [this] { Selectnextpage(false); });
}

Tkqpagecontrol::~Tkqpagecontrol()
{
    // Pages are children; detach them first so their destructors do not call back into a half-gone control.
    for (Tkqtabsheet* p : Fpages)
        p->Fpagecontrol = nullptr;
    Fpages.clear();
}

Tkqtabsheet* Tkqpagecontrol::Getpage(int index) const
{
    // Any out-of-range index, negative included, gives null.
    return index >= 0 && index < Fpages.size() ? Fpages[index] : nullptr;
}

int Tkqpagecontrol::Activepageindex() const
{
    // A page index, which also counts pages whose tab is hidden; -1 when no page is active.
    return Factivepage ? int(Fpages.indexOf(Factivepage)) : -1;
}

// Both checks are needed: Result says whether the call went through at all, while an answered call
// can still carry an error in reply. The reply is filled either way, so Hwx_check can read a
// refusal message from it after a false return.
bool ChatRequests::callBusiness(QObject* sender, const QString& business, const ParamText& params, rpc::Value& reply)
{
    TOpenData info;
    info.Business = business;
    Opendata(sender, info, params, reply);
    return info.Result && !reply.isError();
}

// Rebuilds the tab list from scratch on each call, so any change to caption, colour, hint,
// visibility or order just calls this. activeTab counts visible tabs only: with pages A (hidden),
// B and C, and C active, C becomes tab 1. It stays -1 when no page is active or the active page's
// tab is hidden.
void Tkqpagecontrol::Invalidatetabs()
{
    Tkqtabdatalist& list = Tabdatalist();
    list.Clear();
    int activeTab = -1;
    for (Tkqtabsheet* p : Fpages) {
        if (!p->Ftabvisible)
            continue;
        Tkqtabdata d;
        d.Caption = Datacaption(p->Fcaption);
        d.Color = p->Fcolor;
        d.Msghint = p->Fmsghint;
        if (p == Factivepage)
            activeTab = list.Count();
        list.Add(d);
    }
    Tkqcustomtabcontrol::Invalidatetabs();
    // The active page fills the page area also after the control was resized.
    if (Factivepage)
        Factivepage->setGeometry(Getdisplayrect());
    // Fsyncing marks this index change as coming from here, so Dopagechange does not take it for a
    // user's choice and activate a page again.
    if (Tabindex() != activeTab) {
        Fsyncing = true;
        setTabindex(activeTab);
        Fsyncing = false;
    }
}

// The pre-increment makes the first visible page tab 0; a negative or too large tab index gives
// null.
Tkqtabsheet* Tkqpagecontrol::Pagefortab(int tabindex) const
{
    int tab = -1;
    for (Tkqtabsheet* p : Fpages)
        if (p->Ftabvisible && ++tab == tabindex)
            return p;
    return nullptr;
}

void Tkqpagecontrol::Dopagechange()
{
    // Runs only for a user's tab choice; during an index change made by Invalidatetabs only the
    // base handler runs.
    if (!Fsyncing)
        if (Tkqtabsheet* p = Pagefortab(Tabindex()))
            activate(p, false);
    Tkqcustomtabcontrol::Dopagechange();
}

void Tkqpagecontrol::setActivepage(Tkqtabsheet* page)
{
    activate(page, false);
}

void Tkqpagecontrol::activate(Tkqtabsheet* page, bool buildTime)
{
    // Null, the current page and pages of no concern to this control are ignored, so repeated or
    // stale calls change nothing and emit nothing.
    if (!page || page == Factivepage || !Fpages.contains(page))
        return;
    Tkqtabsheet* old = Factivepage;
    // Read before the old page is hidden, since hiding it moves the focus away; the new page takes
    // the focus only when the user was working in the old one.
    const bool focusOnOld = old && old->isAncestorOf(QApplication::focusWidget());
    Factivepage = page;
    page->Fmsghint = false;
    page->setGeometry(Getdisplayrect());
    page->show();
    page->raise();
    if (old)
        old->hide();
    Invalidatetabs();
    // Pages built in the background load their lists on the user's first visit: only the activation made while
    // a page is built counts as the first.
    const bool first = !page->Ffirstactive;
    page->Ffirstactive = true;
    // A page activated while being built stays silent on that first activation; a background
    // page's first visit (buildTime false) and every later activation emit Onactive.
    if (!(first && buildTime))
        emit page->Onactive();
    if (focusOnOld)
        page->takeFocus();
}

Tkqtabsheet* Tkqpagecontrol::Findnextpage(Tkqtabsheet* curpage, bool goforward, bool checktabvisible) const
{
    const int count = int(Fpages.size());
    if (count == 0)
        return nullptr;
    // An unknown or null curpage starts just before the first page going forward or just after the
    // last going back: with 3 pages forward, start is 2 and the first candidate is (2+1)%3 = 0.
    // Each page is tried once, curpage itself last, so a single visible page returns itself;
    // adding count keeps the backward step from going negative.
    int start = int(Fpages.indexOf(curpage));
    if (start < 0)
        start = goforward ? count - 1 : 0;
    int i = start;
    for (int n = 0; n < count; ++n) {
        i = goforward ? (i + 1) % count : (i + count - 1) % count;
        if (!checktabvisible || Fpages[i]->Ftabvisible)
            return Fpages[i];
    }
    return nullptr;
}

void Tkqpagecontrol::Selectnextpage(bool goforward)
{
    if (Tkqtabsheet* p = Findnextpage(Factivepage, goforward, true))
        activate(p, false);
}

void Tkqpagecontrol::Movepage(Tkqtabsheet* page, int newindex)
{
    const int old = int(Fpages.indexOf(page));
    if (old < 0)
        return;
    // newindex is a page index, so pages with a hidden tab count too; Dotaborderchange also gets
    // page indexes.
    if (newindex < 0 || newindex >= Fpages.size()) {
        qCWarning(lcPages) << QStringLiteral("%1 is an invalid PageIndex value. PageIndex must be between 0 and %2")
                                  .arg(newindex)
                                  .arg(Fpages.size() - 1);
        return;
    }
    Fpages.move(old, newindex);
    Invalidatetabs();
    Dotaborderchange(old, newindex);
}

void Tkqpagecontrol::Movetab(int newindex)
{
    // newindex is a tab index; it is turned into the page index of the page now shown at that tab.
    // Only the active page is moved, and with no active page or no page at that tab nothing moves.
    if (Tkqtabsheet* target = Pagefortab(newindex))
        Movepage(Factivepage, int(Fpages.indexOf(target)));
}

void Tkqpagecontrol::removePage(Tkqtabsheet* page)
{
    // Unlinks without hiding or deleting; Closepage, Freeallpages, Newpage and the page's
    // destructor all use it. Clearing Fpagecontrol keeps the page's own destructor from calling
    // back.
    const qsizetype index = Fpages.indexOf(page);
    if (index < 0)
        return;
    Fpages.removeAt(index);
    page->Fpagecontrol = nullptr;
    // Factivepage is cleared first so activate neither skips the call nor hides or hands focus
    // from the removed page. The page before the removed one takes over: removing index 2
    // activates index 1, removing index 0 activates the new index 0.
    if (Factivepage == page) {
        Factivepage = nullptr;
        if (!Fpages.isEmpty())
            activate(Fpages[std::max<qsizetype>(0, index - 1)], false);
    }
    // Still needed when no page remains, because activate then never ran.
    Invalidatetabs();
}

void Tkqpagecontrol::Removeactivetab()
{
    Closepage(Factivepage);
}

void Tkqpagecontrol::Closepage(Tkqtabsheet* page)
{
    if (!page || !Fpages.contains(page))
        return;
    // Unlinked before anything else, so Pagesempty handlers and the closing window already see the
    // list without this page.
    removePage(page);
    page->hide();
    page->deleteLater();  // the page may be inside one of its own calls
    if (Fpages.isEmpty()) {
        emit Pagesempty();
        if (Frm)
            Frm->close();
    }
}

void Tkqpagecontrol::Freeallpages()
{
    // Unlike Closepage this emits no Pagesempty and leaves Frm open. Each removal of the first
    // page activates the next one, which is then removed in its turn.
    while (!Fpages.isEmpty()) {
        Tkqtabsheet* page = Fpages.first();
        removePage(page);
        page->hide();
        page->deleteLater();
    }
}

Tkqtabsheet* Tkqpagecontrol::Pageofchat(const QString& chatCorpId) const
{
    // The first matching page wins.
    for (Tkqtabsheet* p : Fpages)
        if (p->Cropinfoa.ChatCorpID.compare(chatCorpId, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

void Tkqpagecontrol::Newpage(const TInitSheetData& init, const TChatData& chat)
{
    // With AddType 1 and a page already open for the chat, that page is reused and no new one is
    // made: InitType 1 brings it forward and refreshes members with the first destination user, if
    // any; InitType 2 does so with the first DestUserCount users; any other InitType only flags
    // its tab. The message is appended in every case.
    if (init.AddType == 1) {
        if (Tkqtabsheet* page = Pageofchat(init.ChatID)) {
            if (init.InitType == 1 || init.InitType == 2) {
                activate(page, false);
                QStringList users;
                if (init.InitType == 1 && chat.DestUserCount > 0 && !chat.DestUserIDs.isEmpty())
                    users << chat.DestUserIDs.first();
                else if (init.InitType == 2)
                    users = chat.DestUserIDs.mid(0, chat.DestUserCount);
                page->Regetuser(page->Cropinfoa.ChatTopicID, page->Cropinfob.ChatTopicID, users, init.InitType);
            } else {
                page->setMsghint(true);
            }
            page->Addmsgto(init.MsgData);
            return;
        }
    }
    // The page's constructor adds it to the list. QPointer because Opendata makes a server call
    // while the window stays live: a page destroyed meanwhile has already unlinked itself through
    // its destructor, and the pointer turns null for the checks below.
    QPointer<Tkqtabsheet> page = Sheetfactory ? Sheetfactory(this) : new Tkqtabsheet(this);
    page->NewSheet(init, chat);
    // The message that brought the page goes in first: one that arrives while the topic is being opened (the
    // window stays live during the call) finds the page and must follow it.
    if (init.AddType == 1)
        page->Addmsgto(init.MsgData);
    // With NeedOpenData false no server call is made.
    if (init.NeedOpenData && !page->Opendata(chat)) {
        // A refused or unanswered topic leaves nothing behind.
        if (page) {
            removePage(page);
            page->deleteLater();
        }
        // Checked whether or not the page was still there, since either way the control may now be
        // empty.
        if (Fpages.isEmpty()) {
            emit Pagesempty();
            if (Frm)
                Frm->close();
        }
        return;
    }
    if (!page)
        return;
    // Only InitType 1 brings the new page forward, as a build-time activation, so this first one
    // emits no Onactive; other types leave it in the background with its tab flagged.
    if (init.InitType == 1)
        activate(page, true);
    else
        page->setMsghint(true);
}

TCheckData Tkqpagecontrol::Hwx_check(const TChatData& newchat)
{
    TCheckData result;
    // Logged out or without Requests, the default result comes back without Answered set.
    if (!isLoggedIn() || !Requests)
        return result;
    ParamText p;
    p.add(QStringLiteral("ChatMe"), Logininfo.UserGUID)
        .add(QStringLiteral("CropGUID"), Logininfo.CorpGUID)
        .add(QStringLiteral("DESCropGUID"), newchat.DestCorpID)
        .add(QStringLiteral("Order"), newchat.Order)
        .add(QStringLiteral("Lever"), newchat.Level)
        .add(QStringLiteral("Chattype"), newchat.ChatType)
        .add(QStringLiteral("ChatGUID"), newchat.ChatID)
        .setResultDataset(true);
    // Chatto is sent only when a destination user is given, and then only the first one.
    if (newchat.DestUserCount >= 1 && !newchat.DestUserIDs.isEmpty())
        p.add(QStringLiteral("Chatto"), newchat.DestUserIDs.first());
    rpc::Value reply;
    if (!Requests->callBusiness(nullptr, QStringLiteral("HWX_Check"), p, reply)) {
        // A failed call passes back only the reply's Message, and only when the reply is a record.
        if (reply.isRecord())
            result.Refusal = reply.record().text(u"Message");
        return result;
    }
    result.Answered = true;
    const rpc::Table t = chat::replyTable(reply, QStringLiteral("Dataset0"));
    // An answered call with an empty Dataset0 falls back to the chat's own ChatID and leaves
    // CorpBID empty.
    if (t.rows.isEmpty()) {
        result.CorpAID = newchat.ChatID;
    } else {
        result.CorpAID = chat::firstCell(t, u"ChatGUID");
        result.CorpBID = chat::firstCell(t, u"ChatCropGUID");
    }
    return result;
}

bool Tkqpagecontrol::Openuserdata(MemTable& dataset1, MemTable& dataset2, const QString& dataaction)
{
    if (!Requests)
        return false;
    ParamText p;
    p.add(QStringLiteral("ChatCorpGUID"), Logininfo.CorpGUID).setResultDataset(true);
    p.add(QStringLiteral("DataAction"), dataaction);
    rpc::Value reply;
    if (!Requests->callBusiness(nullptr, QStringLiteral("ChatDoMYclNew"), p, reply))
        return false;
    const rpc::Table t0 = chat::replyTable(reply, QStringLiteral("Dataset0"));
    const rpc::Table t1 = chat::replyTable(reply, QStringLiteral("Dataset1"));
    // Both datasets must have rows; otherwise false is returned before either table is touched. On
    // success each table is left on its first row.
    if (t0.rows.isEmpty() || t1.rows.isEmpty())
        return false;
    rpc::tableToMemTable(t0, dataset1);
    dataset1.first();
    rpc::tableToMemTable(t1, dataset2);
    dataset2.first();
    return true;
}

bool FetchSharedFile(Tkqpagecontrol* pagecontrol, const QString& fileGuid, QIODevice& stream)
{
    if (!pagecontrol || !pagecontrol->Requests)
        return false;
    TOpenData info;
    info.IsThread = true;
    rpc::Value reply;
    pagecontrol->Requests->Downloadfile(nullptr, info, fileGuid, reply);
    if (!info.Result || !reply.isRecord())
        return false;
    const QByteArray bytes = reply.record().value(u"FileStream").bytes();
    // Writes at the stream's current position; a short write or a write error gives false.
    return stream.write(bytes) == bytes.size();
}

}  // namespace kq
