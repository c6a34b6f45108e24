/*
 * Runs a picture upload as a wizard on one stacked widget: select and crop, then annotate and
 * name, then a success or a failure page. btnNextClick hands the cropped picture from the CropView
 * to the AnnotationView. btnUploadClick bakes the drawn objects in, writes and uploads a large and
 * a small square JPEG, and registers the pair under LDocID and LFilGrpID with DataAction 4. The
 * dialog ends with 1 only from the success page, and with 2 through leave(), which asks first once
 * a file has been chosen. A non-empty Ffullname marks a chosen file for btnNextClick and leave
 * alike.
 */
#include "enquiry/pictures/uLoadImage.h"

#include "enquiry/pictures/PictureForms.h"
#include "enquiry/pictures/PictureRules.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "imaging/AnnotationView.h"
#include "imaging/ColorSwatches.h"
#include "imaging/CropView.h"
#include "imaging/PictureFile.h"
#include "imaging/SquareCanvas.h"
#include "platform/core/Guid.h"
#include "platform/widgets/UiServices.h"
#include "remote/BusinessCall.h"
#include "remote/RemoteError.h"
#include "remote/uConst.h"

#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace pictures;

namespace {

// autoDefault is off, so none of these buttons becomes the Enter default just by getting focus.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& text)
{
    QPushButton* b = forms::button(parent, text, name);
    b->setAutoDefault(false);
    b->setMinimumWidth(88);
    return b;
}

// A text-only tool button; the undo button is built with it and is not checkable.
QToolButton* makeTool(QWidget* parent, const char* name, const QString& text, bool checkable)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setCheckable(checkable);
    b->setMinimumSize(56, 28);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

enum class ToolPicture { Rectangle, Ellipse, Text };

// The drawing tools are buttons with a picture of what they draw; their name is the tooltip.
QToolButton* makePictureTool(QWidget* parent, const char* name, const QString& tip, ToolPicture picture)
{
    // Drawn on a transparent 22 by 22 pixmap, which the button shows at that same size.
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x33, 0x3a, 0x44), 2));
        switch (picture) {
        case ToolPicture::Rectangle: p.drawRect(QRectF(3, 5, 16, 12)); break;
        case ToolPicture::Ellipse: p.drawEllipse(QRectF(2, 4, 18, 14)); break;
        case ToolPicture::Text: {
            QFont f = formFont(12);
            // A pixel size rather than a point size, so the letter fills the 22-pixel icon alike
            // on every screen.
            f.setPixelSize(18);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRect(0, 0, 22, 22), Qt::AlignCenter, QStringLiteral("A"));
            break;
        }
        }
    }
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(QIcon(pm));
    b->setIconSize(pm.size());
    b->setToolTip(tip);
    b->setCheckable(true);
    b->setFixedSize(34, 30);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return b;
}

// A temporary picture file that is gone again when the upload step ends, whichever way it ends.
class TempPicture {
public:
    // A fresh GUID name in the application's temp folder; the file is removed on creation and
    // again on destruction, so nothing is left behind, even after an early return.
    TempPicture() : m_path(AppTempPath() + guid::newGuidString() + QStringLiteral(".jpg")) { QFile::remove(m_path); }
    ~TempPicture() { QFile::remove(m_path); }
    TempPicture(const TempPicture&) = delete;
    TempPicture& operator=(const TempPicture&) = delete;
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

}  // namespace

TFrmLoadImage::TFrmLoadImage(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmLoadImage"), QStringLiteral("图片上传"), TitleBar::TitleOnly);

    pcMain = new QStackedWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    tsSelect = buildSelectPage();
    tsEdit = buildEditPage();
    tsSuccess = buildResultPage(true);
    tsFail = buildResultPage(false);
    // The order in the stack carries no meaning; each navigation picks its page by pointer.
    for (QWidget* page : {tsSelect, tsEdit, tsSuccess, tsFail})
        pcMain->addWidget(page);
    pcMain->setCurrentWidget(tsSelect);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(pcMain);
    // Room to crop and annotate: a parentless dialog is shrunk to its layout's hint when it is created.
    setMinimumSize(780, 600);
    FormCreate();
}

QWidget* TFrmLoadImage::buildSelectPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsSelect"));
    btnSelect = makeButton(page, "btnSelect", QStringLiteral("选择图片"));
    btnNext = makeButton(page, "btnNext", QStringLiteral("确定"));
    btnCancel1 = makeButton(page, "btnCancel1", QStringLiteral("取消"));
    ImageSource = new imaging::CropView(page);
    ImageSource->setObjectName(QStringLiteral("ImageSource"));
    ImageSource->setFrameShape(QFrame::StyledPanel);
    connect(btnSelect, &QPushButton::clicked, this, &TFrmLoadImage::btnSelectClick);
    connect(btnNext, &QPushButton::clicked, this, &TFrmLoadImage::btnNextClick);
    // Cancel on either page goes through leave(), which asks before a chosen picture is dropped.
    connect(btnCancel1, &QPushButton::clicked, this, &TFrmLoadImage::leave);

    auto* top = new QHBoxLayout;
    top->addWidget(pageHeading(page, QStringLiteral("选择图片并裁剪")));
    top->addStretch(1);
    top->addWidget(btnSelect);
    auto* bottom = forms::trailingButtons({btnNext, btnCancel1});
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(16, 12, 16, 12);
    v->addLayout(top);
    v->addWidget(ImageSource, 1);
    v->addLayout(bottom);
    return page;
}

QWidget* TFrmLoadImage::buildEditPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsEdit"));
    btnRect = makePictureTool(page, "btnRect", QStringLiteral("矩形"), ToolPicture::Rectangle);
    btnEllipse = makePictureTool(page, "btnEllipse", QStringLiteral("椭圆"), ToolPicture::Ellipse);
    btnText = makePictureTool(page, "btnText", QStringLiteral("文字"), ToolPicture::Text);
    btnUndo = makeTool(page, "btnUndo", QStringLiteral("撤销"), false);
    colors = new imaging::ColorSwatches(8, page);
    colors->setObjectName(QStringLiteral("colors"));
    ImageEdit = new imaging::AnnotationView(page);
    ImageEdit->setObjectName(QStringLiteral("ImageEdit"));
    ImageEdit->setTextFamily(formFont().family());
    edtName = forms::lineEdit(page, "edtName");
    // Picture names are capped at 100 characters.
    edtName->setMaxLength(100);
    memRemark = new QPlainTextEdit(page);
    memRemark->setObjectName(QStringLiteral("memRemark"));
    memRemark->setFixedHeight(64);
    btnUpload = makeButton(page, "btnUpload", QStringLiteral("上传图片"));
    btnCancel2 = makeButton(page, "btnCancel2", QStringLiteral("取消"));

    for (QToolButton* b : {btnRect, btnEllipse, btnText})
        connect(b, &QToolButton::clicked, this, [this, b] { toolClick(b); });
    connect(btnUndo, &QToolButton::clicked, this, &TFrmLoadImage::btnUndoClick);
    // The swatches set the colour on the annotation view directly; this form keeps no colour of
    // its own.
    connect(colors, &imaging::ColorSwatches::colorChosen, ImageEdit, &imaging::AnnotationView::setColor);
    // The view can change its own tool, and the buttons follow through SyncToolButtons.
    connect(ImageEdit, &imaging::AnnotationView::toolChanged, this, &TFrmLoadImage::SyncToolButtons);
    connect(btnUpload, &QPushButton::clicked, this, &TFrmLoadImage::btnUploadClick);
    connect(btnCancel2, &QPushButton::clicked, this, &TFrmLoadImage::leave);
    bindEnterAsTab(edtName);

    auto* tools = new QHBoxLayout;
    tools->addWidget(pageHeading(page, QStringLiteral("图片处理")));
    tools->addSpacing(16);
    for (QToolButton* b : {btnRect, btnEllipse, btnText, btnUndo})
        tools->addWidget(b);
    tools->addSpacing(12);
    tools->addWidget(colors);
    tools->addStretch(1);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->addWidget(new QLabel(QStringLiteral("图片名称："), page), 0, 0, Qt::AlignRight);
    fields->addWidget(edtName, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("图片备注："), page), 1, 0, Qt::AlignRight | Qt::AlignTop);
    fields->addWidget(memRemark, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnUpload);
    buttons->addWidget(btnCancel2);
    // The button column spans both field rows, and its stretch pushes the buttons down beside the
    // remark.
    fields->addLayout(buttons, 0, 2, 2, 1);
    fields->setColumnStretch(1, 1);

    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(16, 12, 16, 12);
    v->addLayout(tools);
    v->addWidget(ImageEdit, 1);
    v->addLayout(fields);
    return page;
}

QWidget* TFrmLoadImage::buildResultPage(bool success)
{
    auto* page = new QWidget(this);
    page->setObjectName(success ? QStringLiteral("tsSuccess") : QStringLiteral("tsFail"));
    auto* heading = new QLabel(success ? QStringLiteral("图片成功递交") : QStringLiteral("数据递交失败"), page);
    heading->setObjectName(success ? QStringLiteral("lblSuccess") : QStringLiteral("lblFail"));
    QFont big = formFont(22);
    big.setBold(true);
    heading->setFont(big);
    heading->setStyleSheet(success ? QStringLiteral("color: #2E7D32;") : QStringLiteral("color: #C62828;"));
    auto* text = new QLabel(success ? QStringLiteral("您的图片已经成功提交，在图片管理界面可以进行相关图片的管理。")
                                    : QStringLiteral("您提交的图片未能成功提交到服务平台，您可以返回上一步重新发送提交并检查网络是否正常。"),
                            page);
    text->setWordWrap(true);
    text->setFont(formFont(14));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    if (success) {
        btnSuccessClose = makeButton(page, "btnSuccessClose", QStringLiteral("关闭"));
        // Result 1 is what the gallery's btnAddClick needs before it reloads.
        connect(btnSuccessClose, &QPushButton::clicked, this, [this] { done(1); });
        buttons->addWidget(btnSuccessClose);
    } else {
        btnPrior = makeButton(page, "btnPrior", QStringLiteral("上一步"));
        btnFailClose = makeButton(page, "btnFailClose", QStringLiteral("关闭"));
        // Back to the annotation page with the name, the remark and the baked picture as they
        // were, for another try.
        connect(btnPrior, &QPushButton::clicked, this, [this] { pcMain->setCurrentWidget(tsEdit); });
        connect(btnFailClose, &QPushButton::clicked, this, &TFrmLoadImage::leave);
        buttons->addWidget(btnPrior);
        buttons->addWidget(btnFailClose);
    }
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(60, 80, 60, 24);
    v->setSpacing(18);
    v->addWidget(heading);
    v->addWidget(text);
    v->addStretch(1);
    v->addLayout(buttons);
    return page;
}

bool TFrmLoadImage::openPictureFile(const QString& path)
{
    // On failure nothing changes: the previous picture and Ffullname stay.
    const QImage picture = imaging::loadPicture(path);
    if (picture.isNull())
        return false;
    // Set only after a successful load, so a non-empty Ffullname means the CropView has received a
    // picture.
    Ffullname = path;
    ImageSource->setPicture(picture);
    return true;
}

void TFrmLoadImage::btnSelectClick()
{
    // No path for a form closed while the file dialog was up.
    const QString path = forms::unlessClosed(
        this, [&] { return services().openFileName(this, QStringLiteral("选择图片"), imaging::pictureFileFilter()); });
    // Empty both for a cancelled file dialog and for a closed form.
    if (path.isEmpty())
        return;
    if (!openPictureFile(path))
        services().messageDlg(texts::unreadablePicture, ui::Icon::Warning, ui::Ok, this);
}

void TFrmLoadImage::btnNextClick()
{
    if (Ffullname.isEmpty() || ImageSource->picture().isNull()) {
        services().messageDlg(texts::chooseFileFirst, ui::Icon::Information, ui::Ok, this);
        return;
    }
    // Without a crop rectangle the whole picture is used, but only after the user agrees.
    if (!ImageSource->hasSelection()) {
        const auto whole = forms::unlessClosed(
            this, [&] { return std::optional(services().askYesNo(texts::wholePicture, texts::askCaption, this)); });
        // Form closed during the question: nothing else is touched.
        if (!whole)
            return;
        if (!*whole) {
            // Answer No: the wizard stays on this page so a rectangle can be drawn.
            ImageSource->clearSelection();
            return;
        }
    }
    ImageEdit->setPicture(ImageSource->cropped());
    ImageSource->clearSelection();
    // The edit page opens with its buttons matching the tool the view currently has.
    SyncToolButtons();
    pcMain->setCurrentWidget(tsEdit);
    edtName->setFocus();
}

void TFrmLoadImage::toolClick(QToolButton* button)
{
    // A pressed tool draws one object; pressing it again while it is on leaves it on.
    const imaging::Tool tool = button == btnRect ? imaging::Tool::Rectangle
                             : button == btnEllipse ? imaging::Tool::Ellipse
                                                  : imaging::Tool::Text;
    ImageEdit->setTool(tool);
    // A checkable button unchecks itself when clicked while on; resyncing from the view's tool
    // turns it back on.
    SyncToolButtons();
}

void TFrmLoadImage::SyncToolButtons()
{
    const imaging::Tool tool = ImageEdit->tool();
    btnRect->setChecked(tool == imaging::Tool::Rectangle);
    btnEllipse->setChecked(tool == imaging::Tool::Ellipse);
    btnText->setChecked(tool == imaging::Tool::Text);
}

void TFrmLoadImage::btnUndoClick()
{
    ImageEdit->undo();
}

// Returns the uploaded file's id, or empty when the name is blank, the JPEG cannot be written or
// uploadPictureFile returns empty. side is kLargeSide or kSmallSide, and only the large picture
// carries the remark as its content.
QString TFrmLoadImage::MakeAndUploadJpeg(int side)
{
    if (edtName->text().trimmed().isEmpty()) {
        services().messageDlg(texts::nameMissing, ui::Icon::Information, ui::Ok, this);
        edtName->setFocus();
        return {};
    }
    TempPicture temp;
    // A square of side pixels is made from the annotated picture.
    const QImage square = imaging::fitToSquare(ImageEdit->picture(), side);
    if (!imaging::writeJpeg(square, temp.path()))
        return {};
    const QString content = side == kLargeSide ? memRemark->toPlainText().trimmed() : QString();
    // temp is removed when this function returns, after the upload call has finished with the
    // file.
    return uploadPictureFile(context(), this, LFilGrpID, edtName->text(), temp.path(), content);
}

void TFrmLoadImage::btnUploadClick()
{
    if (edtName->text().trimmed().isEmpty()) {
        services().messageDlg(texts::nameFirst, ui::Icon::Information, ui::Ok, this);
        edtName->setFocus();
        return;
    }
    const auto busy = forms::disabledWhile(btnUpload);
    // The objects go into the picture now, so a second try from the failure page does not draw them twice.
    ImageEdit->bakeAnnotations();

    // Each upload waits for the server, and the form may be closed meanwhile.
    QString largeId, smallId;
    // ran takes catchRemoteError's result; false ends the step here without changing the page.
    bool ran = false;
    const auto upload = [&] {
        ran = remote::catchRemoteError([&] {
            // The small picture is made only if the form survived the large upload; both come from
            // the same baked picture.
            if (forms::survives(this, [&] { largeId = MakeAndUploadJpeg(kLargeSide); }))
                smallId = MakeAndUploadJpeg(kSmallSide);
        }, services(), this);
    };
    if (!forms::survives(this, upload) || !ran)
        return;
    // If either id is missing nothing is registered; the failure page offers "上一步" to try again.
    if (largeId.isEmpty() || smallId.isEmpty()) {
        pcMain->setCurrentWidget(tsFail);
        return;
    }
    std::optional<remote::BusinessReply> registered;
    // A new GUID serves as the link number that joins the two files; each try gets a fresh one.
    if (!forms::survives(this, [&] {
            registered = remote::updateForForm(
                this, context(), kBusiness, registerPairParams(largeId, smallId, guid::newGuidString(), LDocID, LFilGrpID),
                remote::FailureNotice::infoBox(texts::registerFailed));
        }))
        return;
    if (!registered) {
        // Pictures without a registration are not attached to the document: the caller must not report them.
        pcMain->setCurrentWidget(tsFail);
        return;
    }
    // Only from this page can the dialog later end with 1.
    pcMain->setCurrentWidget(tsSuccess);
}

void TFrmLoadImage::leave()
{
    // No file chosen yet: there is nothing to lose, so no question is asked.
    if (Ffullname.isEmpty()) {
        done(2);
        return;
    }
    const auto sure = forms::unlessClosed(
        this, [&] { return std::optional(services().askYesNo(texts::leaveUnsent, texts::infoCaption, this)); });
    // A closed form or the answer No both keep the dialog open.
    if (sure.value_or(false))
        done(2);
}

void TFrmLoadImage::reject()
{
    // Esc and the window's close button: the success page closes as its button does, the others ask first.
    if (pcMain->currentWidget() == tsSuccess)
        done(1);
    else
        leave();
}
