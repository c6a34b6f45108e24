// A part added to the demo workshop's draft through the wizard against the real server: it takes the number after
// the draft's lines and is saved with it. A wizard that read a stale line counter proposes a number the draft has
// already: the server refuses the save, the user is told, and no line is stored twice.

#include "controls/design/kqDesign.Design.h"
#include "enquiry/EnquiryRegistration.h"
#include "enquiry/config/PartConfigRules.h"
#include "enquiry/config/uPartConfigSel.h"
#include "enquiry/wizard/EnquiryDocument.h"
#include "enquiry/wizard/EnquiryGuideEntry.h"
#include "enquiry/wizard/PartTiles.h"
#include "enquiry/wizard/uEnquiryGuide.h"
#include "enquiry/wizard/uEnquiryGuideOverview.h"
#include "enquiry/wizard/uEnquiryGuideParts.h"
#include "enquiry/wizard/uEnquiryGuideResult.h"
#include "platform/core/Guid.h"
#include "server/Store.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using guide::Page;

namespace {

const QString kDemoDraft = u"E1A70000-0000-4000-8000-000000000001"_s;  // two lines, numbered 1 and 2
const QString kNumberTaken = u"询价单中已有序号为1的配件，请关闭后重新打开此询价单再添加配件。"_s;

class DemoDraftNumbers : public ::testing::Test {
protected:
    void SetUp() override
    {
        client.srv.options().demo = true;
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        registerEnquiryForms(client.registry);
        client.ui.dialogHandler = [](QDialog* d) -> int {
            if (auto* cfg = qobject_cast<TFrmPartConfigSel*>(d)) {
                const QString id = guid::newGuidString();
                cfg->pnl()->RecordGUID = id;
                partconfig::AppendTempPart(cfg->kbmtblTempPart,
                                           {id, cfg->CPartID, cfg->CPartName, cfg->CNum, {}, {}, cfg->CCstQlt});
                return partconfig::kModalOk;
            }
            return 2;
        };
    }

    // The draft reopened for more parts, with one catalogue part added; the new tile's number.
    QString addOnePart(TFrmEnquiryGuide& w)
    {
        contracts::EnquiryWizard::Input in;
        in.mode = contracts::EnquiryWizard::Input::Mode::AddParts;
        in.EInquiryDocEntry = kDemoDraft;
        EXPECT_TRUE(enquiryguide::prepare(w, client.context, in));
        w.show();
        const int before = int(w.cxtbsht_4->partTiles().size());
        w.cxtbsht_4->edtSearchPart->setText(u"机油"_s);
        w.cxtbsht_4->btnSearchPartClick();
        EXPECT_FALSE(w.cxtbsht_4->catalogueTiles().isEmpty());
        if (w.cxtbsht_4->catalogueTiles().isEmpty())
            return {};
        w.cxtbsht_4->CatalogueTileClick(w.cxtbsht_4->catalogueTiles()[0]);
        EXPECT_EQ(int(w.cxtbsht_4->partTiles().size()), before + 1);
        return w.cxtbsht_4->partTiles().last()->lblNo->text();
    }

    // "下一步" to the overview, kept as a draft.
    void saveAsDraft(TFrmEnquiryGuide& w)
    {
        w.cxtbsht_4->btnNext->click();
        ASSERT_EQ(w.currentPage(), Page::Overview) << client.ui.texts().join(u'/').toStdString();
        w.cxtbsht_5->RadioButton2->click();
        w.cxtbsht_5->btnOK->click();
    }

    QList<int> storedNumbers()
    {
        QList<int> numbers;
        QSqlQuery q = server::exec(client.srv.db(), u"SELECT SerialNo FROM OIPD WHERE InquiryID = ? ORDER BY SerialNo"_s,
                                   {kDemoDraft});
        while (q.next())
            numbers << q.value(0).toInt();
        return numbers;
    }

    testsupport::LoggedInClient client;
};

TEST_F(DemoDraftNumbers, APartAddedToTheDemoDraftTakesTheNextNumber)
{
    TFrmEnquiryGuide w(client.context);
    EXPECT_EQ(addOnePart(w), u"3"_s);
    saveAsDraft(w);
    ASSERT_EQ(w.currentPage(), Page::Success) << client.ui.texts().join(u'/').toStdString();
    w.cxtbsht_8->btnOK->click();
    EXPECT_EQ(storedNumbers(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(client.srv.scalar(u"SELECT MaxSrlNo FROM OIDD WHERE DocEntry = ?"_s, {kDemoDraft}).toInt(), 3);
}

TEST_F(DemoDraftNumbers, TheServerRefusesANumberTheEnquiryHasAlready)
{
    // As an older demo database had it: the counter at 0 while the lines are numbered 1 and 2.
    client.srv.exec(u"UPDATE OIDD SET MaxSrlNo = 0 WHERE DocEntry = ?"_s, {kDemoDraft});
    TFrmEnquiryGuide w(client.context);
    EXPECT_EQ(addOnePart(w), u"1"_s);
    saveAsDraft(w);
    EXPECT_NE(w.currentPage(), Page::Success);
    EXPECT_TRUE(client.ui.texts().contains(kNumberTaken) || testsupport::shownTexts(&w).contains(kNumberTaken))
        << client.ui.texts().join(u'/').toStdString();
    EXPECT_EQ(storedNumbers(), (QList<int>{1, 2}));
    w.close();
}

}  // namespace
