#pragma once
// The left part of a conversation page: the message area, a splitter, and the bottom panel with the tool bar
// (picture, file, screenshot, invite, calculator, history), the input and the buttons "发送", "关闭" and
// "退出本群". It sends text and pictures itself, files through the upload thread, and every request through its
// conversation page.

#include "chat/kqPanelGrid.kqPublic.h"
#include "chat/pages/ConversationPage.h"
#include "chat/pages/MessageTimeline.h"

#include <QPointer>
#include <memory>
#include <QWidget>

class QLabel;
class QMovie;
class QPushButton;
class QSplitter;


namespace kq {

class TConversationSheet;
class TKqSpeedButton;
class TMessageDisplay;
class TMessageEditor;
class TfrmKqSelectUser;

class Tchartpanel : public ConversationPart {
    Q_OBJECT
public:
    static constexpr int kSendPanelHeight = 166;
    static constexpr int kSendPanelMin = 151;
    static constexpr int kSendPanelMax = 399;
    static constexpr int kToolBarHeight = 29;
    static constexpr int kToolBarUploadHeight = 60;

    explicit Tchartpanel(TConversationSheet* sheet, QWidget* parent = nullptr);
    ~Tchartpanel() override;

    TMessageEditor* FMsgShow = nullptr;
    TMessageDisplay* FMsgEditor = nullptr;
    QSplitter* FSplitter = nullptr;
    QWidget* FSendpnl = nullptr;
    QWidget* FCtrpnl = nullptr;
    QWidget* FBtnpnl = nullptr;
    TKqSpeedButton* FSendpicbtn = nullptr;
    TKqSpeedButton* FSendfilebtn = nullptr;
    TKqSpeedButton* FCutpicbtn = nullptr;
    TKqSpeedButton* FAdduserbtn = nullptr;
    TKqSpeedButton* FJsqbtn = nullptr;
    TKqSpeedButton* FQrybtn = nullptr;
    QPushButton* FSendbtn = nullptr;
    QPushButton* FClosebtn = nullptr;
    QPushButton* FOutbtn = nullptr;
    // The upload display, present while file uploads run.
    QLabel* FUflable = nullptr;
    QLabel* FUfimage = nullptr;
    QMovie* FUfgif = nullptr;

    TConversationSheet* SheetControl() const { return m_conversation; }
    // The member picker of the invitation, made on first use.
    TfrmKqSelectUser* picker() const;
    int pendingUploads() const { return Fpendinguploads; }

    // Puts a received message into the message area where its time puts it; false when it had nothing to show.
    bool Addmsgto(const TMsgData& msg);
    // One message to the server; true only when it was answered with Result True.
    bool Sendtoserver(const QString& text, const QString& picId, const QString& fileName, const QString& fileId);
    // The screenshot button (and the chat window's hotkey).
    void SnapScreen();

public slots:
    void FSendbtnClick();
    void FSendfilebtnClick();
    void FSendpicbtnClick();
    void FAdduserbtnClick();
    void FOutbtnClick();
    void FClosebtnClick();
    void FJsqbtnClick();
    void FQrybtnClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildButtons();
    // The entries of a send: the own header once, as an entry of the time it shows, and what was sent under it.
    // `entry` is the send's entry, -1 until its header is there; a line without one is an entry of its own.
    void addHeaderOnce(int& entry);
    void appendLine(int& entry, const QString& text, int textStyle, int paraStyle);
    void appendPicture(int entry, const QImage& picture, const QString& name);
    void fileUploaded(const TUploadResult& result);
    void showUploadDisplay(const QString& path);
    void endUploadDisplay();

    QPointer<TfrmKqSelectUser> Fpicker;
    std::unique_ptr<chatpages::MessageTimeline> m_timeline;
    int Fpendinguploads = 0;
    int Fpicturenames = 0;
};

}  // namespace kq
