#pragma once
// The page logic of the enquiry wizard without a widget: which page a caller starts on, which page each button
// leads to, what the header then says, which buttons a page shows, when the lock is kept alive or released, and
// when the window may close. TFrmEnquiryGuide follows it; every rule is tested as a table.

#include <QString>

namespace guide {

// The pages in the order of the stack.
enum class Page { Vehicle, Parts, Overview, Conditions, Progress, Success, Failure, CopyPictures };

// How a caller opens the wizard.
enum class EntryMode {
    New,            // a new enquiry, starting with the vehicle search
    NewForVehicle,  // a new enquiry for a vehicle the caller names
    AddParts,       // more parts for a saved enquiry
    SubmitSaved,    // submits a saved enquiry at once
    Copy,           // copies a saved enquiry into a new one
};

struct Header {
    int percent = 0;
    QString caption;
    bool operator==(const Header&) const = default;
};

// The buttons a page offers (the others are hidden).
struct Buttons {
    bool back = false;         // "上一步"
    bool next = false;         // "下一步"
    bool ok = false;           // "确定"
    bool submit = false;       // "下一步（提交发送询价）"
    bool cancel = false;       // "取消"
    bool finish = false;       // "完成"
    bool continueEnquiry = false;  // "继续询价"
    bool failureBack = false;  // "返回上一步"
    bool copyPictures = false;  // "开始复制图片", "取消复制图片"
    bool operator==(const Buttons&) const = default;
};

// What the first showing of the window starts.
struct Activation {
    bool searchVehicles = false;  // the vehicle list, 100 ms later
    bool startKeepAlive = false;  // the edit lock's keep-alive
    bool submitNow = false;       // the submission of the submit mode
    bool typeParts = false;       // the focus in the part search: a page of parts is where one types
    bool operator==(const Activation&) const = default;
};

// How a close asked for by the window manager (or a "取消") is handled.
enum class CloseDecision {
    Refuse,        // a save is running: the window stays
    Close,         // closes with 2 at once
    Ask,           // asks "配件信息没有保存，确定要退出本次操作吗？" first
    CloseAsDone,   // the enquiry was saved: the window closes as "完成" does
};

Header pageHeader(Page page);  // the header a page shows when entered by the usual way
QString pageCaption(Page page);  // "1查找车辆" … "4.1复制图片"
Buttons pageButtons(Page page);

class GuideFlow {
public:
    explicit GuideFlow(EntryMode mode = EntryMode::New) { enter(mode); }

    // Sets the start of a mode (also what "继续询价" does with EntryMode::New).
    void enter(EntryMode mode);

    EntryMode mode() const { return m_mode; }
    Page page() const { return m_page; }
    Header header() const { return m_header; }
    Buttons buttons() const { return pageButtons(m_page); }
    // taEdit: the wizard works on a saved enquiry (adding parts, submitting, or the source of a copy).
    bool editsSaved() const;
    bool isCopy() const { return m_mode == EntryMode::Copy; }
    bool isSubmitMode() const { return m_mode == EntryMode::SubmitSaved; }
    bool saving() const { return m_saving; }
    // The kind of the last save: true for a draft ("暂不询价").
    bool lastWasDraft() const { return m_lastDraft; }
    bool savedOnce() const { return m_saved; }

    // The first showing of the window (only once; later calls answer nothing).
    Activation firstActivation();

    // The steps. Each answers false and changes nothing where it does not apply on the current page.
    bool takeVehicle();            // 1 -> 2
    bool toOverview();             // 2 -> 3 (the checks of the page are the form's)
    bool backToParts();            // 3 -> 2
    bool startSave(bool draft);    // 3, 4, 5 (submit mode) -> 5
    bool finishSave(bool ok);      // 5 -> 6 or 7
    bool backFromFailure();        // 7 -> 3 (draft) or 4 (submission)
    bool backToOverview();         // 4 -> 3
    bool showCopyPictures();       // 6 or 7 -> 4.1, only after a successful save of a copy
    bool finishCopyPictures();     // 4.1 -> 6

    // Offer the picture copy: only a copy, only with something to copy, and only after the copy was stored.
    bool offersCopyPictures(bool hasPictures) const;
    // The close of the window or a "取消": `changed` is whether lines were changed since the load.
    CloseDecision closeDecision(bool changed) const;
    // The lock is released when the window closes (or restarts) on a saved enquiry.
    bool releasesLockOnClose() const { return editsSaved(); }

private:
    void go(Page page, Header header);
    // Goes on to `to` only from `from`; false (staying) on any other page.
    bool moveFrom(Page from, Page to, Header header);

    EntryMode m_mode = EntryMode::New;
    Page m_page = Page::Vehicle;
    Header m_header;
    bool m_firstShow = true;
    bool m_saving = false;
    bool m_lastDraft = false;
    bool m_lastOk = false;
    bool m_saved = false;
};

}  // namespace guide
