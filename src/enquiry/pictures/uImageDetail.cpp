/*
 * Shows one picture with its details and lets its remark be edited in place. The caller fills the
 * form through loadPictureFile or setPicture and setDetails, hides editing with setRemarkEditable,
 * runs the dialog, and then reads remark() and the result code. The edit state lives in btnEdit's
 * own text: "修改备注" starts an edit and keeps the old text in FIRemark, while "确定" sends the remark
 * with DataAction 3 and, on success, sets FIsChange. The close button, Esc and the title bar's
 * close all pass through btnCloseClick, which refuses while an edit is open and otherwise ends
 * with 1 after a saved remark, else 2.
 */
#include "enquiry/pictures/uImageDetail.h"

#include "enquiry/pictures/PictureForms.h"
#include "enquiry/pictures/PictureRules.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "imaging/FaintMark.h"
#include "imaging/PictureFile.h"
#include "imaging/ZoomImageView.h"
#include "platform/widgets/UiServices.h"
#include "remote/BusinessCall.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace pictures;

namespace {

// A read-only value beside the picture: selectable so it can be copied, and wrapped within at
// least 150 pixels of width.
QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    l->setMinimumWidth(150);
    return l;
}

// autoDefault is off, so none of these buttons becomes the Enter default just by getting focus.
QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    QPushButton* b = forms::button(parent, text, name);
    b->setAutoDefault(false);
    b->setMinimumWidth(80);
    return b;
}

}  // namespace

TFrmImageDetail::TFrmImageDetail(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmImageDetail"), QStringLiteral("图片详情"), TitleBar::TitleOnly);

    ImageView = new imaging::ZoomImageView(this);
    ImageView->setObjectName(QStringLiteral("ImageView"));
    ImageView->setFrameShape(QFrame::StyledPanel);

    lblCorp = valueLabel(this, "lblCorp");
    lblCreMan = valueLabel(this, "lblCreMan");
    lblDate = valueLabel(this, "lblDate");
    lblName = valueLabel(this, "lblName");
    lblSize = valueLabel(this, "lblSize");
    memRemark = new QPlainTextEdit(this);
    memRemark->setObjectName(QStringLiteral("memRemark"));
    // Disabled until "修改备注" is pressed; endEditing disables it again when the edit ends.
    memRemark->setEnabled(false);
    // Read while not being edited, not greyed out as an unavailable field would be.
    memRemark->setStyleSheet(QStringLiteral("QPlainTextEdit:disabled { color: #202020; background: #F7F7F7; }"));
    btnEdit = button(this, "btnEdit", texts::editRemark);
    btnCancelEdit = button(this, "btnCancelEdit", QStringLiteral("取消修改"));
    // Its place is kept while it is hidden, so "修改备注" never moves under the pointer.
    QSizePolicy keep = btnCancelEdit->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    btnCancelEdit->setSizePolicy(keep);
    btnCancelEdit->setVisible(false);
    btnClose = button(this, "btnClose", QStringLiteral("关闭"));
    connect(btnEdit, &QPushButton::clicked, this, &TFrmImageDetail::btnEditClick);
    connect(btnCancelEdit, &QPushButton::clicked, this, &TFrmImageDetail::btnCancelEditClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmImageDetail::btnCloseClick);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->setVerticalSpacing(10);
    form->addRow(QStringLiteral("所属企业："), lblCorp);
    form->addRow(QStringLiteral("创建人："), lblCreMan);
    form->addRow(QStringLiteral("提交日期："), lblDate);
    form->addRow(QStringLiteral("图片名称："), lblName);
    form->addRow(QStringLiteral("图片大小："), lblSize);

    auto* buttons = forms::trailingButtons({btnEdit, btnCancelEdit, btnClose});

    auto* side = new QVBoxLayout;
    side->addWidget(pageHeading(this, QStringLiteral("图片信息")));
    side->addLayout(form);
    side->addSpacing(8);
    side->addWidget(new QLabel(QStringLiteral("备注信息："), this));
    side->addWidget(memRemark, 1);
    side->addLayout(buttons);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->setSpacing(14);
    root->addWidget(ImageView, 1);
    root->addLayout(side);
    // The picture needs the room: a parentless dialog is shrunk to its layout's hint when it is created.
    setMinimumSize(860, 580);
    FormCreate();
}

// Returns false for an unreadable file, but still hands the null result to setPicture, so the view
// gets it too.
bool TFrmImageDetail::loadPictureFile(const QString& path)
{
    const QImage picture = imaging::loadPicture(path);
    setPicture(picture);
    return !picture.isNull();
}

void TFrmImageDetail::setPicture(const QImage& picture)
{
    // The mark goes on once, when the picture is set; showing the window again never adds another layer.
    ImageView->setPicture(imaging::withCentredMark(picture));
}

void TFrmImageDetail::setDetails(const QString& company, const QString& creator, const QString& date,
                                 const QString& name, const QString& size, const QString& remark)
{
    lblCorp->setText(company);
    lblCreMan->setText(creator);
    lblDate->setText(date);
    lblName->setText(name);
    lblSize->setText(size);
    memRemark->setPlainText(remark);
}

QString TFrmImageDetail::remark() const
{
    return memRemark->toPlainText();
}

// Only the edit button is hidden; the remark stays read-only because only btnEditClick ever
// enables memRemark.
void TFrmImageDetail::setRemarkEditable(bool editable)
{
    btnEdit->setVisible(editable);
}

void TFrmImageDetail::btnEditClick()
{
    // First press: keep the current text for btnCancelEditClick, turn this button into "确定" and
    // open the text; the next press takes the save path below.
    if (btnEdit->text() == texts::editRemark) {
        FIRemark = memRemark->toPlainText();
        btnEdit->setText(texts::confirmRemark);
        btnCancelEdit->setVisible(true);
        memRemark->setEnabled(true);
        memRemark->setFocus();
        return;
    }
    // No answer for a form closed while the call waited.
    const auto saved = [&] {
        const auto busy = forms::disabledWhile(btnEdit);
        return remote::updateForForm(this, context(), kBusiness, remarkParams(imageID, memRemark->toPlainText()),
                                     remote::FailureNotice::infoBox(texts::remarkFailed));
    }();
    if (!saved)
        return;  // nothing changed on the server: the edit stays open, the text kept for another try
    // remarkParams trims before sending, so the shown text is trimmed to match the server; e.g. "
    // note \n" is shown as "note".
    memRemark->setPlainText(memRemark->toPlainText().trimmed());
    // Never reset, so a single successful save makes the result 1 even if later edits are
    // cancelled.
    FIsChange = true;
    endEditing();
}

void TFrmImageDetail::btnCancelEditClick()
{
    // Puts back the text kept at the start of the edit; nothing was sent, so FIsChange is
    // untouched.
    memRemark->setPlainText(FIRemark);
    endEditing();
}

// Shared by save and cancel; the button text it restores is what btnEditClick tests to pick its
// branch.
void TFrmImageDetail::endEditing()
{
    btnEdit->setText(texts::editRemark);
    btnCancelEdit->setVisible(false);
    memRemark->setEnabled(false);
}

void TFrmImageDetail::btnCloseClick()
{
    // The cancel button is visible only between the start of an edit and endEditing, so it serves
    // as the edit flag.
    if (btnCancelEdit->isVisibleTo(this)) {
        services().messageDlg(texts::remarkOpen, ui::Icon::Information, ui::Ok, this);
        btnEdit->setFocus();
        return;
    }
    // 1 tells the caller a new remark was saved, 2 that nothing changed.
    done(FIsChange ? 1 : 2);
}

// Esc and the title bar's close take the same check, so they cannot drop an open edit either.
void TFrmImageDetail::reject()
{
    btnCloseClick();
}
