/*
 * Builds and runs the modal editor of one responsible person of an owner company. The constructor
 * lays out a grid of length-limited edits and a birthday picker, setPerson fills them from an
 * OwnerPerson, and person reads them back. btnSaveClick runs the person checks and ends the dialog
 * with result 1 only when they pass, while Cancel ends it with 2. The two edits made by
 * accounts::readOnlyEdit are never filled here.
 */
#include "company/owners/uCarOwnComDirector.h"

#include "company/accounts/RecordWidgets.h"
#include "company/owners/OwnerCompanyLogic.h"
#include "forms/FormWidgets.h"
#include "forms/records/RecordDialogCore.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using ownercompany::checkPerson;
using ownercompany::PersonInput;
using contactchecks::Field;

TFrmCarOwnComDirector::TFrmCarOwnComDirector(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmCarOwnComDirector"), QStringLiteral("车辆单位负责人信息"));

    edtDirtName = forms::limitedEdit(this, QStringLiteral("edtDirtName"), 10);
    edtDirtJob = forms::limitedEdit(this, QStringLiteral("edtDirtJob"), 20);
    edtIDCard = forms::limitedEdit(this, QStringLiteral("edtIDCard"), 20, true);
    dtpBirthday = new QDateEdit(this);
    dtpBirthday->setObjectName(QStringLiteral("dtpBirthday"));
    dtpBirthday->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpBirthday->setCalendarPopup(true);
    // Nobody responsible was born today or later.
    dtpBirthday->setMaximumDate(QDate::currentDate().addDays(-1));
    // A neutral starting birthday for a new person; setPerson leaves it in place when the given
    // birthday is invalid.
    dtpBirthday->setDate(QDate(1980, 1, 1));
    edtDirtPhn1 = forms::limitedEdit(this, QStringLiteral("edtDirtPhn1"), 12, true);
    edtDirtPhn2 = forms::limitedEdit(this, QStringLiteral("edtDirtPhn2"), 12, true);
    edtDirtPhn3 = forms::limitedEdit(this, QStringLiteral("edtDirtPhn3"), 12, true);
    edtDirtTel1 = forms::limitedEdit(this, QStringLiteral("edtDirtTel1"), 11, true);
    edtDirtTel2 = forms::limitedEdit(this, QStringLiteral("edtDirtTel2"), 11, true);
    edtDirtTel3 = forms::limitedEdit(this, QStringLiteral("edtDirtTel3"), 11, true);
    edtDirtQQ = forms::limitedEdit(this, QStringLiteral("edtDirtQQ"), 20, true);
    edtDirtEmal = forms::limitedEdit(this, QStringLiteral("edtDirtEmal"), 100);
    edtAddress = forms::limitedEdit(this, QStringLiteral("edtAddress"), 100);
    edtPostCode = forms::limitedEdit(this, QStringLiteral("edtPostCode"), 6, true);
    edtDocNum = accounts::readOnlyEdit(this, QStringLiteral("edtDocNum"), 20);
    edtCredate = accounts::readOnlyEdit(this, QStringLiteral("edtCredate"), 30);

    auto* grid = new QGridLayout;
    // Each cell gives a row, a start column (0 for the left label and field pair, 2 for the right
    // pair), a label and its widget.
    const QList<accounts::GridField> cells = {
        {0, 0, QStringLiteral("负责人姓名："), edtDirtName}, {0, 2, QStringLiteral("负责人职务："), edtDirtJob},
        {1, 0, QStringLiteral("身份证号码："), edtIDCard},   {1, 2, QStringLiteral("生日："), dtpBirthday},
        {2, 0, QStringLiteral("电话一："), edtDirtPhn1},     {2, 2, QStringLiteral("手机一："), edtDirtTel1},
        {3, 0, QStringLiteral("电话二："), edtDirtPhn2},     {3, 2, QStringLiteral("手机二："), edtDirtTel2},
        {4, 0, QStringLiteral("电话三："), edtDirtPhn3},     {4, 2, QStringLiteral("手机三："), edtDirtTel3},
        {5, 0, QStringLiteral("QQ号码："), edtDirtQQ},       {5, 2, QStringLiteral("电子邮箱："), edtDirtEmal},
        {6, 0, QStringLiteral("邮政编码："), edtPostCode},
        {7, 0, QStringLiteral("联系地址："), edtAddress, nullptr, 3},
        {8, 0, QStringLiteral("负责人编码："), edtDocNum},   {8, 2, QStringLiteral("创建时间："), edtCredate}};
    accounts::addGridFields(this, grid, cells);
    // Enter moves on like Tab in every widget of the grid, the birthday picker included.
    for (const accounts::GridField& c : cells)
        bindEnterAsTab(c.field);

    btnSave = new QPushButton(QStringLiteral("保存"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    connect(btnSave, &QPushButton::clicked, this, &TFrmCarOwnComDirector::btnSaveClick);
    // Cancel ends with 2, so only a save whose checks passed yields result 1.
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    QHBoxLayout* buttons = accounts::recordButtons(btnSave, btnCancel);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(18, 16, 18, 12);
    root->setSpacing(12);
    root->addLayout(grid);
    root->addStretch(1);
    root->addLayout(buttons);
    setMinimumWidth(600);
    FormCreate();
}

void TFrmCarOwnComDirector::setPerson(const OwnerPerson& p)
{
    edtDirtName->setText(p.DirtName);
    edtDirtJob->setText(p.DirtJob);
    edtIDCard->setText(p.IDCard);
    // An invalid date, such as the birthday of a person not yet entered, keeps whatever date the
    // picker already shows.
    if (p.Birthday.isValid())
        dtpBirthday->setDate(p.Birthday);
    edtDirtPhn1->setText(p.DirtPhn1);
    edtDirtPhn2->setText(p.DirtPhn2);
    edtDirtPhn3->setText(p.DirtPhn3);
    edtDirtTel1->setText(p.DirtTel1);
    edtDirtTel2->setText(p.DirtTel2);
    edtDirtTel3->setText(p.DirtTel3);
    edtDirtQQ->setText(p.DirtQQ);
    edtDirtEmal->setText(p.DirtEmal);
    edtAddress->setText(p.Address);
    edtPostCode->setText(p.PostCode);
}

OwnerPerson TFrmCarOwnComDirector::person() const
{
    // Only the name is returned as typed; its emptiness check trims on its own. Every other text
    // goes out without surrounding blanks.
    const auto t = [](const QLineEdit* e) { return e->text().trimmed(); };
    // The values follow the member order of OwnerPerson (name, job, ID card, birthday, three 电话,
    // three 手机, QQ, e-mail, address, post code), so a change to the struct must be mirrored here.
    return {edtDirtName->text(), t(edtDirtJob), t(edtIDCard),   dtpBirthday->date(), t(edtDirtPhn1),
            t(edtDirtPhn2),      t(edtDirtPhn3), t(edtDirtTel1), t(edtDirtTel2),      t(edtDirtTel3),
            t(edtDirtQQ),        t(edtDirtEmal), t(edtAddress),  t(edtPostCode)};
}

void TFrmCarOwnComDirector::btnSaveClick()
{
    // The checks read the raw texts: the three 电话 edits go in as the landlines, the three 手机 edits
    // as the mobiles.
    const PersonInput in{edtDirtName->text(),
                         {edtDirtPhn1->text(), edtDirtPhn2->text(), edtDirtPhn3->text()},
                         {edtDirtTel1->text(), edtDirtTel2->text(), edtDirtTel3->text()},
                         edtDirtEmal->text(),
                         edtPostCode->text()};
    // contactFailure ties the failing Field to the edit listed for it; a failure with Field::None,
    // which only the missing name produces, is tied to edtDirtName.
    const bool passed = records::runChecks(services(), this, records::Notice::MessageBox, {[&] {
        return records::contactFailure(checkPerson(in),
                                       {{Field::Landline1, edtDirtPhn1},
                                        {Field::Landline2, edtDirtPhn2},
                                        {Field::Landline3, edtDirtPhn3},
                                        {Field::Mobile1, edtDirtTel1},
                                        {Field::Mobile2, edtDirtTel2},
                                        {Field::Mobile3, edtDirtTel3},
                                        {Field::Email, edtDirtEmal},
                                        {Field::PostCode, edtPostCode}},
                                       edtDirtName);
    }});
    // On a failure the dialog stays open, so the user can correct the field and save again.
    if (passed)
        done(1);
}
