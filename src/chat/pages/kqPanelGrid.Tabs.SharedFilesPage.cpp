/*
 * Builds the shared-files page: a header row, a grid of one-band rows bound to FSharelistkbmtable,
 * and the server calls that list, fetch and delete files. Loadlist fills the table from
 * "HWX_FileList" and opens the grid; as each band is appended, the row's name, file id, row id and
 * sender are copied into the band's UserData1 to UserData4. The label hooks and the click handlers
 * of "下载" and "删除" read only those band fields, so they do not depend on where the table cursor
 * stands. Both actions run modal dialogs and check afterwards that the page and its conversation
 * are still there before going on.
 */
#include "chat/pages/kqPanelGrid.Tabs.SharedFilesPage.h"

#include "chat/kqChat.Base.h"
#include "chat/pages/ConversationLogic.h"
#include "chat/pages/kqPanelGrid.Tabs.Conversation.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/Dialogs.h"
#include "platform/core/RpcTable.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/UiServices.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>

namespace kq {

namespace {
// These tags sit in each label's ConstUserData1 and tell the columns apart in the label hook.
const QString kDownloadTag = QStringLiteral("共享文件下载");
const QString kDeleteTag = QStringLiteral("共享文件删除");
const QString kNameTag = QStringLiteral("共享文件名称");
}  // namespace

TSharedFilesPage::TSharedFilesPage(TConversationSheet* conversation, QWidget* parent)
    : ConversationPart(conversation, parent)
{
    setObjectName(QStringLiteral("SharedFilesPage"));
    ui::fillBackground(this, infopage::kPageColour);
    FSharelistpanel = infopage::makeHeader(this, QRect(0, 1, infopage::kWidth - 1, 24),
                                           {{QStringLiteral("文件名称"), 163}, {QStringLiteral("昵称"), 50},
                                            {QStringLiteral("状态"), 80}});
    // The box stays hidden until a list has been loaded.
    FSharelistgrid = infopage::makeGridBox(this, QRect(0, 26, infopage::kWidth, 365), &FSharelistkbmtable, 12);
    FSharelistgrid.grid->setObjectName(QStringLiteral("FSharelistgrid"));
    FSharelistgrid.box->hide();
    setUpTemplate();
}

TSharedFilesPage::~TSharedFilesPage()
{
    delete FSharelistgrid.box;
}

void TSharedFilesPage::setUpTemplate()
{
    TkqBandTemplate& t = FSharelistgrid.grid->gFirstBand();
    // Bands are keyed by DataRowID and are 25 px high, the height of every label below.
    infopage::rowBand(t, &FSharelistkbmtable, QStringLiteral("DataRowID"), 25);
    t.HookString = QStringLiteral("共享文件Band");
    t.style.BorderLine = blLeft | blTop | blBottom;
    t.style.BorderColor = QColor(205, 205, 205);
    t.style.BottomLime = true;
    t.style.BottomLimeColor = QColor(205, 205, 205);
    // Each column is a 25 px label with a right border; they abut: 1+162 = 163, 163+50 = 213,
    // 213+40 = 253, 253+40 = 293.
    auto column = [&](int left, int width, const QString& tag) -> LabelSpec& {
        LabelSpec& l = t.addLabel(QRect(left, 0, width, 25));
        l.Font = infopage::font(10);
        l.tags.ConstUserData1 = tag;
        l.BorderLine = blRight;
        l.BorderColor = QColor(205, 205, 205);
        return l;
    };
    LabelSpec& name = column(1, 162, kNameTag);
    name.kqFieldName = QStringLiteral("GTfilename");
    LabelSpec& who = column(163, 50, QStringLiteral("共享文件上传人"));
    who.kqFieldName = QStringLiteral("showname");
    who.Alignment = Qt::AlignCenter;
    for (const auto& [left, text, tag] : {std::tuple{213, QStringLiteral("下载"), kDownloadTag},
                                          std::tuple{253, QStringLiteral("删除"), kDeleteTag}}) {
        LabelSpec& l = column(left, 40, tag);
        l.caption = text;
        l.Alignment = Qt::AlignCenter;
        l.FontColor = infopage::kStatusColour;
        l.Cursor = Qt::PointingHandCursor;
        const bool isDownload = tag == kDownloadTag;
        // isDownload is captured by value, one handler per label; a click whose label has no band
        // does nothing.
        l.events.OnClick = [this, isDownload](QObject* sender) {
            if (TkqBand* band = bandOf(sender))
                isDownload ? download(band) : remove(band);
        };
    }
    // Runs while the table stands on the row the band shows, so each band keeps its own copy of
    // the fields the later clicks need.
    FSharelistgrid.grid->OnAppenBandWithOutItems = [this](TkqBand* band) {
        band->UserData1 = FSharelistkbmtable.value(u"GTfilename").toString();
        band->UserData2 = FSharelistkbmtable.value(u"GTfileguid").toString();
        band->UserData3 = FSharelistkbmtable.value(u"DataRowID").toString();
        band->UserData4 = FSharelistkbmtable.value(u"SendManGUID").toString();
    };
    t.OnAppenLabel = [this](TkqDBLable* label, TkqBand* band) {
        if (label->tags.ConstUserData1 == kDeleteTag)
            label->setVisible(m_conversation && band->UserData4 == m_conversation->login().UserGUID);
        else if (label->tags.ConstUserData1 == kNameTag)
            label->setToolTip(band->UserData1);
    };
}

void TSharedFilesPage::Loadlist()
{
    // Grid and table are closed first, so a missing conversation or a failed request leaves an
    // empty list rather than the previous one.
    FSharelistgrid.grid->close();
    FSharelistkbmtable.close();
    if (!m_conversation)
        return;
    ParamText p;
    p.add(QStringLiteral("MyUserGUID"), m_conversation->login().UserGUID)
        .add(QStringLiteral("ChatCropGUID"), m_conversation->Cropinfoa.ChatCorpID)
        .setResultDataset(true);
    const std::optional<rpc::Table> files = askTable(QStringLiteral("HWX_FileList"), p);
    if (!files)
        return;
    rpc::tableToMemTable(*files, FSharelistkbmtable);
    FSharelistkbmtable.first();
    FSharelistgrid.box->show();
    // The grid opens only when there are rows and no bands yet; an empty answer shows the box with
    // no rows.
    if (!FSharelistkbmtable.isEmpty() && !FSharelistgrid.grid->firstBand())
        FSharelistgrid.grid->open();
}

void TSharedFilesPage::download(TkqBand* band)
{
    if (!m_conversation || !band)
        return;
    // The proposed name comes from the server: only its name part is used.
    const QString name = QFileInfo(band->UserData1).fileName();
    const QString ext = chatpages::sharedFileExtension(name);
    const QString fileId = band->UserData2;
    const QString chosen = forms::unlessClosed(this, [&] {
        return m_ui.saveFileName(this, QStringLiteral("保存文件"), name, QStringLiteral("保存文件 (*") + ext + u')');
    });
    // The conversation is checked again because it may be gone once the modal dialog returns.
    if (chosen.isEmpty() || !m_conversation)
        return;
    const QString target = chatpages::sharedFileTarget(chosen, name);
    // The file is fetched whole before anything is written, so a failed download leaves the user's file alone.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool fetched = false;
    // When survives is false the page is gone, and nothing of it may be touched.
    if (!forms::survives(this, [&] { fetched = FetchSharedFile(m_conversation->Pagecontrol(), fileId, buffer); }))
        return;
    QSaveFile out(target);
    // A failed fetch skips opening the file; QSaveFile writes to a temporary file that commit puts
    // in place, so a failed write leaves an existing file unchanged.
    const bool saved = fetched && out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
    m_ui.messageDlg(saved ? QStringLiteral("文件已经保存到本地。") : QStringLiteral("文件保存失败。"),
                              saved ? ui::Icon::Information : ui::Icon::Warning, ui::Ok, this);
}

void TSharedFilesPage::remove(TkqBand* band)
{
    if (!m_conversation || !band)
        return;
    // The row id is read before the dialog, from the band that was clicked.
    const QString row = band->UserData3;
    const int answer = forms::unlessClosed(this, [&] {
        return m_ui.showMessage(this, ui::Message{QStringLiteral("确定要删除当前选择的文件吗？"), QStringLiteral("确认"),
                                                  ui::Icon::Question, ui::Yes | ui::No | ui::Cancel, ui::Yes});
    });
    if (answer != ui::Yes || !m_conversation)
        return;
    ParamText p;
    // Deletes by DataRowID and expects no dataset back.
    p.add(QStringLiteral("datarowid"), row).setResultDataset(false);
    rpc::Value reply;
    if (!ask(QStringLiteral("HWX_deleteFile"), p, reply))
        return;
    // The list is reloaded from the server, and the success message shows only if the page
    // outlived the reload.
    if (forms::survives(this, [&] { Loadlist(); }))
        m_ui.messageDlg(QStringLiteral("文件已经成功删除。"), ui::Icon::Information, ui::Ok, this);
}

}  // namespace kq
