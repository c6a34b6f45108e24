#pragma once
// The enquiry the wizard edits, apart from its pages: loading it (a new template, a saved enquiry, or the source
// of a copy) into the header, line and configuration tables and the display tables the pages work on; turning
// the display tables into the server's rows; saving a draft or submitting, with the numbering of a new enquiry,
// the release for quoting and the reminder to the counterpart; the custom-information values of the lines; and
// the edit lock of a saved enquiry with its keep-alive.
//
// What a failed save must not lose, and how it is kept:
// - The header, line and configuration tables record their changes; a save sends their pending changes in one
//   UpdateData, and they stay pending until the server accepted them. A retry after a failure sends the same set
//   again (and the remote layer repeats a call whose answer was lost under its first request id, so the server
//   applies it once).
// - Building the rows is repeatable: every row is found by its key and overwritten, never appended a second time.
//   A new enquiry keeps its header row, a copy keeps the line and configuration ids it gave on the first attempt.
// - The custom-information values go out only after a successful save, under the ids the lines were saved with,
//   and their tables are emptied once the server took them.

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "enquiry/EnquiryBusiness.h"
#include "platform/core/MemTable.h"
#include "remote/uTools.h"
#include "remote/uConst.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace remote {
struct FailureNotice;
}

struct AppContext;
class ParamText;
class QWidget;

namespace records {
class RecordDialogCore;
}

namespace enquirywizard {

// Code values the enquiry rows carry, as texts (the shared code tables of the program).
namespace codes {
inline const QString recNew = kq::codes::recNew;
inline const QString recDraft = kq::codes::recDraft;
inline const QString recLive = kq::codes::recLive;
inline const QString recDeleted = kq::codes::recDeleted;
inline const QString pstNotSubmitted = kq::codes::pstNotSubmitted;
inline const QString pstPending = kq::codes::pstPending;
inline const QString invNone = kq::codes::invNone;
inline const QString& pqNew = ::pqNew;
}  // namespace codes

// The texts the document shows or hands to the result page.
namespace texts {
QString loadFailed();          // "查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"
QString numberingFailedDraft();
QString numberingFailedSubmit();
QString releaseFailed();
QString submitFailed();        // "提交失败，请重新提交。"
QString draftSaved();          // page 6 after a draft save
QString submitted();           // page 6 after a submission
QString submittedHint();       // "尊敬的客户：数据递交后，此单不能修改或者取消配件。"
QString reminderContent(const QString& corpShortName);
}  // namespace texts

}  // namespace enquirywizard

class EnquiryDocument : public QObject {
    Q_OBJECT
public:
    static inline const QString& kBusiness = enquirydocs::kEnquiryBusiness;
    static constexpr int kKeepAliveMs = 1000;

    explicit EnquiryDocument(AppContext& context, QObject* parent = nullptr);
    ~EnquiryDocument() override;

    // The window the document's messages are shown over (the wizard). Without one, the refusals and error answers
    // of a save are not shown (they are still kept in lastError()).
    void setDialog(QWidget* dialog);

    // ---- the wizard's entry (set by the caller before GetInquiryDocuments) -------------------------------------
    TTableAction TableAction = taAppend;
    QString EInquiryDocEntry;     // the enquiry (for a copy: the source)
    QString EInquiryDocEntryNew;  // the copy's new id
    QString EChatGUID;
    bool IsCopyDoc = false;
    QString KQOwnID;
    int CarTpOrg = 0;
    QString CarID;
    QString VIN;
    // Out: recDraft after a draft save, recLive once a submission started.
    QString EInquiryStatus;

    // Line numbers: the highest used, and the number of loaded lines (a copy's lines are numbered 1..n).
    int FMaxSerialNo = 0;
    int FRecordNo = 0;
    // Something was changed since loading (the pages set it; the cancel rule asks before closing).
    bool FbPNoteSave = false;

    // The id the enquiry is saved under: the copy's new id for a copy, else EInquiryDocEntry.
    QString targetDocEntry() const;
    bool isNewDocument() const { return TableAction == taAppend || IsCopyDoc; }

    // ---- tables -----------------------------------------------------------------------------------------------
    // Header (OIDD), lines (OIPD) and configuration rows (OIPD3): loaded with their change recording off, then on.
    MemTable* kbmtblInquiryDocument = nullptr;
    MemTable* kbmtblInquiryPart = nullptr;
    MemTable* kbmtblInquiryConfig = nullptr;
    // What the pages show and edit: the lines (deleted saved lines stay, with Status recDeleted) and their
    // configuration rows.
    MemTable* kbmtblInquiryPartShow = nullptr;
    MemTable* kbmtblInquiryConfigShow = nullptr;
    // Custom-information values of the lines: new rows (inserted and linked) and edited rows (updated).
    MemTable* kbmtblTempUserData = nullptr;
    MemTable* kbmtblTempUserDataUpdate = nullptr;

    // ---- loading ----------------------------------------------------------------------------------------------
    // "DataAction=1" for a new enquiry, else "DataAction=2" with "DocEntry=" (the source for a copy). A failed
    // request shows the query-error text and leaves the tables as they were. After loading nothing counts as
    // changed.
    bool GetInquiryDocuments();
    // The request text GetInquiryDocuments sends.
    ParamText loadParams() const;

    // ---- building the rows (each repeatable: a row is found by its key and overwritten) ---------------------
    void BuildPartRows(const QString& inqStats);
    void BuildConfigRows();
    void CopyConfigRows(const QString& oldLineId, const QString& newLineId);
    // The id a display line is saved under (a copy's new line id, made once).
    QString savedLineId(const QString& displayLineId);

    // ---- sending ----------------------------------------------------------------------------------------------
    // The pending changes of header, lines and configuration in one UpdateData, only the tables with changes, in
    // that order. Nothing pending: success without a call. An error answer or a refusal is shown over the dialog
    // (its text is kept in lastError()); a failed call shows nothing. The changes stay pending unless the server
    // accepted them.
    bool PostInquiryChanges(const std::function<void(int)>& progress = {});
    // The table names and keys the pending changes would be sent under ("OIPD;OIPD3", "DocEntry;DatarowID").
    QString pendingTables() const;
    QString pendingKeys() const;
    bool hasPendingChanges() const;
    QString lastError() const { return m_lastError; }

    struct SaveRequest {
        bool submit = false;
        // The header values of pages 3 and 4 (texts are trimmed when written).
        QString Remark;
        QString Linkman;
        QString AreaCode;
        QString LinkTel;
        QString ExtsNum;
        QString LinkPhone;
        bool IsSendMsg = false;
        QString BlHisID;
        QString BillType;
    };
    struct SaveOutcome {
        bool ok = false;
        // The text shown to the user when the save failed (an error answer, the server's reason, or
        // texts::submitFailed()); empty when the call itself failed without an answer.
        QString message;
        QString status;             // EInquiryStatus reached
        bool numbered = true;       // false: the numbering request was refused (its box was shown)
        bool released = true;       // false: the release for quoting was refused (its box was shown)
        bool valuesSent = true;     // false: a custom-information batch failed (it stays for the next save)
    };
    // A draft save or a submission; `progress` gets 10, 30, 40, 90 and 100 as the steps pass. On success the
    // custom-information values are sent. A failure keeps everything pending for the retry.
    SaveOutcome save(const SaveRequest& request, const std::function<void(int percent)>& progress = {});

    // The requests around the save (each shows its own information box when refused).
    bool requestNumber(const QString& status);
    bool releaseForQuoting();
    // Sends an update of the enquiry business and reports its failure with `notice`; nothing is reported for a
    // document that went away while the call waited.
    bool updateReported(const ParamText& params, const remote::FailureNotice& notice);
    void sendReminder();
    // The custom-information batches: remapped to the saved line ids, sent, emptied when the server took them.
    bool sendValueBatches();

    // ---- the edit lock ----------------------------------------------------------------------------------------
    // "DataAction=19" with "LockKind=1" (take or keep) or "0" (release). A refusal shows the server's reason
    // (another user's lock), another failure the query-error text.
    bool SetEnquiryLock(bool lock);
    // The 1 s keep-alive: each tick sends "LockKind=1" with the timer off while the call runs.
    void startKeepAlive();
    void stopKeepAlive();
    // The time between ticks, kKeepAliveMs unless a test runs the rhythm faster.
    void setKeepAliveInterval(int ms) { m_keepAlive.setInterval(ms); }
    bool keepAliveActive() const { return m_keepAlive.isActive() || m_tickRunning; }
    // The wizard closes: in taEdit the keep-alive stops and the lock is released, once.
    void FormClose();
    // "继续询价": a wizard opened on a saved enquiry gives up its lock; the value tables are emptied. The caller
    // then sets the new ids and loads again.
    void restartAsNew();

signals:
    // The keep-alive was refused (another user holds the enquiry) and stopped.
    void lockLost();

private:
    void setUpValueTables();
    void makeSaver();
    void writeNewHeader(const SaveRequest& request, const QString& inqStats);
    void writeSavedHeader(const SaveRequest& request, bool submit);
    void dropStaleRows(MemTable& table, const QString& keyField, const QSet<QString>& keep,
                       const QSet<QString>& loaded);
    void remapValueRows(MemTable& table);
    QList<std::pair<QString, QVariant>> newConfigValues(const MemTable& show, int row, const QVariant& lineId,
                                                        const QString& user) const;
    void keepAliveTick();
    QString userGuid() const;
    QString corpGuid() const;
    QWidget* dialog() const;

    AppContext& m_context;
    QPointer<QWidget> m_dialog;
    QString m_lastError;
    records::RecordDialogCore* m_saver = nullptr;  // owned (a child of this document)

    // Keys of the rows the load brought (their absence from the display is not a deletion to log).
    QSet<QString> m_loadedLines;
    QSet<QString> m_loadedConfig;
    // A copy's new ids, made once per source id so a retried save writes the same rows.
    QHash<QString, QString> m_copyLineIds;
    QHash<QString, QString> m_copyConfigIds;

    QTimer m_keepAlive;
    bool m_keepAliveWanted = false;
    bool m_tickRunning = false;
    bool m_keepAliveFailed = false;  // one box per run of failed ticks
    bool m_lockReleased = false;
};
