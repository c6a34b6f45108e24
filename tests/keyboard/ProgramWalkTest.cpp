// Every entry of the program run as the ribbon runs it, logged in to the server's demo company with rows in its
// lists, and each form it opens walked by keyboard: Tab never stays in a control (a date, a box of cards without
// cards, a list), and a dialog closes with Escape from the control Tab starts on.

#include "app/FormRegistration.h"
#include "frame/uMain.h"
#include "remote/ProcessState.h"
#include "server/areas/DemoIds.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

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

}  // namespace

TEST(ProgramByKeys, EveryEntrysFormLetsTabGoOnAndItsDialogsCloseWithEscape)
{
    ResetTerminateRequest();
    testsupport::LoggedInClient client;
    client.srv.options().demo = true;
    ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
    // The demo company's bank accounts, so that their list has rows as well.
    for (const auto& [row, bank] : {std::pair{u"1"_s, u"中国工商银行"_s}, std::pair{u"2"_s, u"招商银行"_s}})
        client.srv.exec(u"INSERT INTO BCPL2 (DatarowID, DocEntry, CorpID, AcctBank, AcctSub, AcctNum, AcctName, "
                        u"Credate) VALUES (?, ?, ?, ?, '广州天河支行', '62220202001123456' || ?, "
                        u"'广州明德汽车维修有限公司', '2026-01-01T09:00:00.000')"_s,
                        {QString(u"B0000000-0000-4000-8000-00000000000"_s + row), server::demo::kWorkshop,
                         server::demo::kWorkshop, bank, row});
    app::registerProgramForms(client.registry);
    TFrmMain main(client.context, client.registry);
    main.resize(1280, 900);
    ASSERT_TRUE(testsupport::showActive(&main));
    ASSERT_TRUE(testsupport::waitFor([&] { return main.delayStartupTag() == 1; }));
    client.ui.answer = [](const ui::Message& m) { return m.buttons & ui::Yes ? ui::No : ui::Ok; };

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
    main.hide();
}
