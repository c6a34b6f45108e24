// Every entry of the program run as the ribbon runs it, logged in to the server's demo company with rows in its
// lists, and each form it opens walked by keyboard: Tab never stays in a control (a date, a box of cards without
// cards, a list), and a dialog closes with Escape from the control Tab starts on.

#include "app/FormRegistration.h"
#include "forms/PagedListController.h"
#include "forms/contracts/Chat.h"
#include "frame/uMain.h"
#include "platform/widgets/Backstage.h"
#include "platform/widgets/Ribbon.h"
#include "remote/IChatFacade.h"
#include "remote/ProcessState.h"
#include "server/areas/DemoIds.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/KeyboardWalk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::controlName;
using testsupport::controlNames;

namespace {

// What went wrong in one window, empty when nothing did.
QString walkFindings(QWidget* window, QWidget* start)
{
    const testsupport::TabWalk walk = testsupport::walkTab(window, start);
    if (walk.visited.isEmpty())
        return u"no control takes the focus by Tab"_s;
    if (walk.stuckIn)
        return u"Tab stays in "_s + controlName(walk.stuckIn) + u" after "_s + controlNames(walk.visited).join(u" → "_s);
    return {};
}

// The main window of the server's demo company as a user meets it, with rows in its lists.
class ProgramByKeys : public ::testing::Test {
protected:
    TFrmMain& openMain()
    {
        ResetTerminateRequest();
        client.srv.options().demo = true;
        EXPECT_TRUE(client.start()) << client.ui.lastText().toStdString();
        // The demo company's bank accounts, so that their list has rows as well.
        for (const auto& [row, bank] : {std::pair{u"1"_s, u"中国工商银行"_s}, std::pair{u"2"_s, u"招商银行"_s}})
            client.srv.exec(u"INSERT INTO BCPL2 (DatarowID, DocEntry, CorpID, AcctBank, AcctSub, AcctNum, AcctName, "
                            u"Credate) VALUES (?, ?, ?, ?, '广州天河支行', '62220202001123456' || ?, "
                            u"'广州明德汽车维修有限公司', '2026-01-01T09:00:00.000')"_s,
                            {QString(u"B0000000-0000-4000-8000-00000000000"_s + row), server::demo::kWorkshop,
                             server::demo::kWorkshop, bank, row});
        app::registerProgramForms(client.registry);
        m_main = std::make_unique<TFrmMain>(client.context, client.registry);
        m_main->resize(1280, 900);
        EXPECT_TRUE(testsupport::showActive(m_main.get()));
        EXPECT_TRUE(testsupport::waitFor([&] { return m_main->delayStartupTag() == 1; }));
        client.ui.answer = [](const ui::Message& m) { return m.buttons & ui::Yes ? ui::No : ui::Ok; };
        return *m_main;
    }

    void TearDown() override
    {
        if (m_main)
            m_main->hide();
        client.ui.dialogHandler = nullptr;
    }

    testsupport::LoggedInClient client;
    std::unique_ptr<TFrmMain> m_main;
};

}  // namespace

TEST_F(ProgramByKeys, EveryEntrysFormLetsTabGoOnAndItsDialogsCloseWithEscape)
{
    TFrmMain& main = openMain();

    QStringList findings, walked;
    QString entry;
    client.ui.dialogHandler = [&](QDialog* d) {
        d->resize(d->size().expandedTo(d->sizeHint()));
        const QString where = entry + u" "_s + d->objectName();
        walked << where;
        if (const QString found = walkFindings(d, nullptr); !found.isEmpty())
            findings << where + u": "_s + found;
        QWidget* from = QApplication::focusWidget();
        testsupport::pressOnFocus(Qt::Key_Escape);
        if (d->isVisible()) {
            findings << where + u": Escape from "_s + controlName(from) + u" leaves it open"_s;
            d->reject();
        }
        return d->result();
    };
    for (const forms::EntryDefinition& e : client.registry.entries.entries()) {
        if (e.id == u"ExitSystem"_s)
            continue;
        entry = e.id;
        QMdiSubWindow* before = main.mdiArea->activeSubWindow();
        main.runEntry(e.id);
        QMdiSubWindow* now = main.mdiArea->activeSubWindow();
        if (!now || now == before)
            continue;
        walked << e.id;
        ASSERT_TRUE(testsupport::showActive(&main));
        QWidget* form = now->widget();
        form->setFocus(Qt::TabFocusReason);
        if (const QString found = walkFindings(&main, QApplication::focusWidget()); !found.isEmpty())
            findings << e.id + u": "_s + found;
    }
    EXPECT_TRUE(findings.isEmpty()) << findings.join(u"\n"_s).toStdString();
    // The walk reached the company's lists and the work area's lists.
    for (const QString& reached : {u"LoginUsers FrmUserInfoManage"_s, u"BankInfo FrmCompanyBankManage"_s,
                                   u"DepartStaff FrmCompanyDepartment"_s, u"AccountBook FrmCorpAccount"_s,
                                   u"ChangePassword FrmUserManagement"_s, u"PurchaseOrders"_s, u"Withdrawal"_s,
                                   u"RightsAdmin"_s})
        EXPECT_TRUE(walked.contains(reached)) << reached.toStdString() << " in " << walked.join(u", "_s).toStdString();
}

namespace {

// Entries whose form the rule cannot walk here, with the reason.
const std::map<QString, QString> kNotWalked = {
    {u"ExitSystem"_s, u"ends the session"_s},
    {u"InternalChat"_s, u"opens the contacts page in the main window's right-hand area, not a window of its own"_s},
};

// Commands the walk does not press: they save, send, pay, delete or close, which is not how a window opens another.
bool leavesOrWrites(const QAbstractButton* b)
{
    // What ends the window the command is in.
    static const QStringList ends = {u"确定"_s, u"取消"_s, u"关闭"_s, u"退出"_s, u"保存"_s, u"提交"_s, u"完成"_s,
                                     u"返回"_s, u"登录"_s, u"发送"_s, u"✕"_s, u"×"_s, u"确认"_s};
    // What deletes, pays or chooses.
    static const QStringList writes = {u"删除"_s, u"作废"_s, u"付款"_s, u"支付"_s, u"注销"_s, u"撤销"_s, u"清空"_s,
                                       u"移除"_s, u"选定"_s, u"选择此"_s, u"下单"_s, u"结算"_s, u"同意"_s,
                                       u"拒绝"_s, u"确认收货"_s};
    const QString text = b->text().remove(u'&').trimmed();
    const QString said = text + u" "_s + b->toolTip() + u" "_s + b->accessibleName();
    return ends.contains(text) || ends.contains(b->toolTip())
           || std::any_of(writes.cbegin(), writes.cend(), [&](const QString& w) { return said.contains(w); });
}

bool hasMenu(const QAbstractButton* b)
{
    const auto* tool = qobject_cast<const QToolButton*>(b);
    const auto* push = qobject_cast<const QPushButton*>(b);
    return (tool && tool->menu()) || (push && push->menu());
}

// Walks every window the program opens from its entries, by keys: the rule of the keyboard in each, then each of
// its commands and rows pressed to open what they open (each kind of window once), then Escape.
class RuleWalk {
public:
    static constexpr int kDepth = 3;

    RuleWalk(testsupport::LoggedInClient& client, TFrmMain& main) : m_client(client), m_main(main)
    {
        client.ui.dialogHandler = [this](QDialog* d) { return onDialog(d); };
    }

    void entry(const QString& id)
    {
        m_path = {id};
        QMdiSubWindow* before = m_main.mdiArea->activeSubWindow();
        const qsizetype dialogs = m_client.ui.dialogsRun.size();
        const QWidgetList shown = shownWindows();
        m_main.runEntry(id);
        // A window of its own (the chat's): walked as a dialog, then closed.
        for (QWidget* w : shownWindows())
            if (!shown.contains(w)) {
                walkWindow(w, w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                        : w->objectName());
                w->close();
                return;
            }
        QMdiSubWindow* now = m_main.mdiArea->activeSubWindow();
        // A list form's first page has come, as a user waits for it: its load starts once the form shows.
        testsupport::deliverQueued();
        const auto* pages = now ? now->widget()->findChild<paging::PagedListController*>() : nullptr;
        if (!testsupport::waitFor([&] { return !m_client.ui.progressVisible && !(pages && pages->isLoading()); }))
            findings << id + u": the first page never comes"_s;
        if (now && now != before) {
            walkListForm(now);
        } else if (m_client.ui.dialogsRun.size() == dialogs && !kNotWalked.count(id)) {
            findings << id + u": opens no window the walk can reach"_s;
        }
    }

    QStringList findings, covered;

    // The main window itself on the dashboard (its ribbon is reached by its own keys, F10 and the arrows, not by
    // Tab), and its backstage ("系统") once opened.
    void mainWindow()
    {
        m_path = {u"主界面"_s};
        covered << m_path.first();
        if (testsupport::showActive(&m_main))
            note(m_path.first(), testsupport::keyboardRuleFindings(&m_main, m_main.mdiArea));
        m_main.backstage->open();
        m_path = {u"系统"_s};
        covered << m_path.first();
        note(m_path.first(), testsupport::keyboardRuleFindings(&m_main, m_main.backstage));
        QWidget* at = QApplication::focusWidget();
        if (at)
            testsupport::pressOnFocus(Qt::Key_Escape);
        if (m_main.backstage->isVisible()) {
            note(m_path.first(), {u"Escape from "_s + testsupport::controlName(at) + u" leaves it open"_s});
            m_main.backstage->hide();
        }
    }

private:
    // A list form in the work area: the rule inside it, then what its commands, rows and its ribbon context's
    // commands open.
    void walkListForm(QMdiSubWindow* sub)
    {
        QWidget* form = sub->widget();
        if (!walkedOnce(form))
            return;
        m_path << form->objectName();
        const QString where = m_path.join(u" › "_s);
        covered << where;
        if (testsupport::showActive(&m_main))
            note(where, testsupport::keyboardRuleFindings(&m_main, form));
        if (m_path.size() <= kDepth) {
            explore(&m_main, form, int(m_path.size()));
            if (ui::RibbonContext* context = m_main.mergedContext())
                for (ui::RibbonPage* page : context->pages()) {
                    for (int i = 0; i < m_main.ribbon->count(); ++i)
                        if (m_main.ribbon->page(i) == page)
                            m_main.ribbon->setCurrentIndex(i);
                    explore(&m_main, page, int(m_path.size()));
                }
        }
        m_path.removeLast();
    }

    bool walkedOnce(QWidget* w)
    {
        const QString kind = QString::fromLatin1(w->metaObject()->className()) + w->objectName();
        if (m_kinds.contains(kind))
            return false;
        m_kinds << kind;
        return true;
    }

    void note(const QString& where, const QStringList& found)
    {
        for (const QString& f : found)
            findings << where + u": "_s + f;
    }

    static QWidgetList shownWindows()
    {
        QWidgetList windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->inherits("QMenu") && !w->inherits("QTipLabel"))
                windows << w;
        return windows;
    }

    // The rule in `window`, then Escape in it (shown again afterwards), then what its commands open. True when the
    // walk left it open.
    bool walkWindow(QWidget* window, const QString& name)
    {
        m_path << name;
        const QString where = m_path.join(u" › "_s);
        covered << where;
        window->resize(window->size().expandedTo(window->sizeHint()));
        if (!testsupport::showActive(window))
            findings << where + u": does not become the active window"_s;
        note(where, testsupport::keyboardRuleFindings(window));
        QWidget* at = QApplication::focusWidget();
        // Keys go to the focused control, or to the window itself where none has the focus (a drawing surface).
        if (at)
            testsupport::pressOnFocus(Qt::Key_Escape);
        else
            QTest::keyClick(window, Qt::Key_Escape);
        if (window->isVisible())
            note(where, {u"Escape from "_s + testsupport::controlName(at) + u" leaves it open"_s});
        else
            testsupport::showActive(window);
        if (m_path.size() <= kDepth)
            explore(window, window, int(m_path.size()));
        m_path.removeLast();
        return window->isVisible();
    }

    int onDialog(QDialog* d)
    {
        QWidget* from = QApplication::focusWidget();
        const QString name = d->objectName().isEmpty() ? QString::fromLatin1(d->metaObject()->className())
                                                       : d->objectName();
        // A window the walk already went through, or one too deep: closed as Escape closes it.
        const bool open = m_path.size() <= kDepth && walkedOnce(d) ? walkWindow(d, name) : true;
        if (open)
            d->reject();
        // The focus goes back to the opener where the window was left unanswered; a choice made in it (Enter on a
        // row of a picker) may take it on.
        m_opener = open ? from : nullptr;
        return d->result();
    }

    // Presses each command and Enter on each list's first row in `part` of `window`.
    void explore(QWidget* window, QWidget* part, int depth)
    {
        QList<QPointer<QWidget>> openers;
        QList<QWidget*> cardCommands;
        for (QWidget* w : part->findChildren<QWidget*>()) {
            if (w->window() != window || !w->isVisible() || !w->isEnabled())
                continue;
            auto* b = qobject_cast<QAbstractButton*>(w);
            auto* view = qobject_cast<QAbstractItemView*>(w);
            const bool ownControl = !QByteArray(w->metaObject()->className()).startsWith('Q')
                                    && (w->focusPolicy() & Qt::TabFocus);
            if ((b && !b->isCheckable() && !leavesOrWrites(b) && !hasMenu(b))
                || (view && view->model() && view->model()->rowCount() > 0) || ownControl)
                openers << w;
            // A card list's cards carry their commands, which its keys reach (arrows, Space): pressed here.
            if (ownControl)
                for (QAbstractButton* command : w->findChildren<QAbstractButton*>())
                    if (command->isVisible() && command->isEnabled() && !command->isCheckable()
                        && !leavesOrWrites(command) && !hasMenu(command))
                        cardCommands << command;
        }
        for (QWidget* command : std::as_const(cardCommands))
            openers << command;
        for (const QPointer<QWidget>& w : openers) {
            if (!w || !w->isVisible() || !w->isEnabled() || !window->isVisible())
                continue;
            const QString where = m_path.join(u" › "_s);
            testsupport::showActive(window);
            const qsizetype dialogs = m_client.ui.dialogsRun.size();
            QMdiSubWindow* shownForm = m_main.mdiArea->activeSubWindow();
            m_opener = nullptr;
            // The ribbon's commands are reached by its own keys (F10 and the arrows), not by Tab: clicked here.
            const bool clicked = m_main.ribbon->isAncestorOf(w) || cardCommands.contains(w.data());
            if (auto* command = qobject_cast<QAbstractButton*>(w.data()); command && clicked) {
                command->click();
                if (QMdiSubWindow* opened = m_main.mdiArea->activeSubWindow(); opened && opened != shownForm)
                    walkListForm(opened);
                continue;
            }
            w->setFocus(Qt::TabFocusReason);
            if (QApplication::focusWidget() != w)
                continue;  // not a Tab stop: the rule's findings name it
            if (auto* view = qobject_cast<QAbstractItemView*>(w.data())) {
                int column = 0;
                if (auto* table = qobject_cast<QTableView*>(view))
                    while (column < view->model()->columnCount() && table->isColumnHidden(column))
                        ++column;
                view->setCurrentIndex(view->model()->index(0, column));
                testsupport::pressOnFocus(Qt::Key_Return);
            } else if (qobject_cast<QAbstractButton*>(w.data())) {
                testsupport::pressOnFocus(Qt::Key_Space);
            } else {
                testsupport::pressOnFocus(Qt::Key_Return);  // a card list: its current card
            }
            if (!w || !window->isVisible() || m_client.ui.dialogsRun.size() == dialogs || depth > kDepth)
                continue;
            // The focus comes back to what opened the window (the window's own focus, once it is active again).
            testsupport::showActive(window);
            if (m_opener == w && QApplication::focusWidget() != w)
                note(where, {u"the focus goes to "_s + testsupport::focusName() + u" instead of back to "_s
                             + testsupport::controlName(w) + u" after "_s + m_client.ui.dialogsRun.at(dialogs)});
        }
    }

    testsupport::LoggedInClient& m_client;
    TFrmMain& m_main;
    QStringList m_path;
    QSet<QString> m_kinds;
    QPointer<QWidget> m_opener;
};

}  // namespace

// Every form the program opens from its entries, and every window those open by their commands and rows, on the
// demo company with rows in its lists: each keeps the keyboard's rule (testsupport::keyboardRuleFindings), closes
// with Escape and gives the focus back to what opened it.
TEST_F(ProgramByKeys, EveryFormAndTheWindowsItOpensKeepTheKeyboardsRule)
{
    TFrmMain& main = openMain();
    // The chat client as the login starts it, so that the service chats open their window.
    if (const auto chat = client.registry.contracts.open<contracts::ChatClient>(client.context, nullptr)) {
        client.context.setChat(chat->facade);
        EXPECT_TRUE(client.context.chat().ThreadLogin(testsupport::demo::kCorp, testsupport::demo::kAdmin,
                                                      testsupport::demo::kAdminPassword));
    }
    RuleWalk walk(client, main);
    walk.mainWindow();
    for (const forms::EntryDefinition& e : client.registry.entries.entries())
        if (!kNotWalked.count(e.id))
            walk.entry(e.id);
    std::cout << "the rule walked:\n  " << walk.covered.join(u"\n  "_s).toStdString() << "\n";
    EXPECT_TRUE(walk.findings.isEmpty()) << walk.findings.join(u"\n"_s).toStdString();
}
