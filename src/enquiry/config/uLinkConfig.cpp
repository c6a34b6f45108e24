/*
 * Collects one linked part's configuration. The constructor builds the shared part-configuration
 * layout and binds Enter and "确定". LLoadConfig queries the linked part's items and values, fills
 * the basic fields from LCstQlt, LNum and lpartno, shows the part's custom-information template
 * and builds a choice grid with nothing chosen. btnOKClick copies the fields back into those
 * members and closes with kModalOk. The caller sets the members, calls LLoadConfig and only then
 * runs the dialog.
 */
#include "enquiry/config/uLinkConfig.h"

#include "controls/design/kqDesign.Design.h"
#include "controls/design/kqDesign.DesignDB.h"
#include "enquiry/config/PartConfigRules.h"
#include "enquiry/config/PartFields.h"

#include <QPushButton>
#include <QScopeGuard>

using namespace partconfig;

TFrmLinkConfig::TFrmLinkConfig(AppContext& context, QWidget* parent)
    : PartConfigDialog(context, parent, {644, QStringLiteral("*品质："), false, true})
{
    setObjectName(QStringLiteral("FrmLinkConfig"));
    setWindowTitle(QStringLiteral("关联件配置表"));
    // Enter in the part number goes to the description, Enter there to "确定".
    auto* enter = new EnterAsTab(this);
    enter->bindTo(basics->edtPartNo, basics->mmoRemark);
    connect(btnOK, &QPushButton::clicked, this, &TFrmLinkConfig::btnOKClick);
    FormCreate();
}

TFrmLinkConfig::~TFrmLinkConfig() = default;

void TFrmLinkConfig::LLoadConfig(const QString& partid, MemTable& kbmUserData)
{
    // A failed query returns before anything is filled, so the basics keep their defaults and no
    // grid is built.
    if (!queryConfig(kPartConfigBusiness, linkConfigParams(partid), {&kbmtblConfig, &kbmtblConfigValue}))
        return;
    showBasics(LCstQlt, LNum, lpartno);
    // The lambda only loads the part's template. FLEqyPartID stays empty, so the panel never shows
    // a stored record.
    loadCustomInformation(
        partid, FLEqyPartID, [](MemTable& table, kq::TDesginPanel& panel) { kq::LoadPartTemplate(table, panel); },
        kbmUserData);

    // A linked part is configured afresh each time: nothing is chosen in advance.
    buildConfigGrid();
    // An empty remark leaves the memo showing its silver prompt.
    basics->mmoRemark->setRemark(QString());
    fitToContents();
}

void TFrmLinkConfig::btnOKClick()
{
    // The button is disabled while checkSave runs, so a second click cannot start another save.
    // The scope guard enables it again on every return path.
    btnOK->setEnabled(false);
    const auto enable = qScopeGuard([this] { btnOK->setEnabled(true); });
    if (!checkSave())
        return;
    // The members are written only after checkSave passes, so a refused save leaves the caller's
    // starting values untouched.
    LCstQlt = basics->quality->code();
    LNum = basics->edtNum->text();
    lpartno = basics->edtPartNo->text();
    LRemark = basics->mmoRemark->remark();
    done(kModalOk);
}
