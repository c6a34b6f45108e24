// Saving and submitting the enquiry: the header, the change logs in one UpdateData, the numbering of a new
// enquiry, the release for quoting, the reminder and the custom-information values.

#include "enquiry/wizard/EnquiryDocument.h"

#include "controls/design/kqDesign.DesignDB.h"
#include "forms/Dialogs.h"
#include "forms/records/RecordDialogCore.h"
#include "platform/core/ParamText.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/IChatFacade.h"
#include "remote/RemoteError.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QLoggingCategory>
#include <QWidget>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcEnquiryDocument, "orvane.enquiry.document")

namespace {

void report(const std::function<void(int)>& progress, int percent)
{
    if (progress)
        progress(percent);
}

}  // namespace

// ---- the header -------------------------------------------------------------------------------------------------

void EnquiryDocument::writeNewHeader(const SaveRequest& r, const QString& inqStats)
{
    MemTable& header = *kbmtblInquiryDocument;
    const QString id = targetDocEntry();
    // Found again on a retry: a new enquiry has one header row however often its save is tried.
    if (header.locate(u"DocEntry"_s, id)) {
        header.edit();
    } else {
        header.append();
        header.setValue(u"DocEntry", id);
    }
    const QString user = userGuid();
    header.setValue(u"ChatGUID", EChatGUID);
    header.setValue(u"lever", 2);
    header.setValue(u"InqStats", inqStats);
    header.setValue(u"MaxSrlNo", FMaxSerialNo);
    header.setValue(u"CarType", CarTpOrg);
    header.setValue(u"KQOwnID", KQOwnID);
    header.setValue(u"CarID", CarID);
    header.setValue(u"VIN", VIN);
    header.setValue(u"Remark", r.Remark.trimmed());
    header.setValue(u"Linkman", r.Linkman.trimmed());
    header.setValue(u"AreaCode", r.AreaCode.trimmed());
    header.setValue(u"LinkTel", r.LinkTel.trimmed());
    header.setValue(u"ExtsNum", r.ExtsNum.trimmed());
    header.setValue(u"LinkPhone", r.LinkPhone.trimmed());
    header.setValue(u"CorpID", corpGuid());
    header.setValue(u"Status", enquirywizard::codes::recNew);
    header.setValue(u"creMan", user);
    header.setValue(u"SalesMan", user);
    header.setValue(u"IsSendMsg", r.IsSendMsg);
    header.setValue(u"BlHisID", r.BlHisID);
    header.setValue(u"BillType", r.BillType);
    header.post();
}

void EnquiryDocument::writeSavedHeader(const SaveRequest& r, bool submit)
{
    MemTable& header = *kbmtblInquiryDocument;
    if (!header.locate(u"DocEntry"_s, EInquiryDocEntry))
        return;
    header.edit();
    header.setValue(u"MaxSrlNo", FMaxSerialNo);
    if (submit) {
        header.setValue(u"InqStats", enquirywizard::codes::pstPending);
        header.setValue(u"Status", EInquiryStatus);
    } else {
        header.setValue(u"IsSendMsg", r.IsSendMsg);
        header.setValue(u"BlHisID", r.BlHisID);
        header.setValue(u"BillType", r.BillType);
    }
    header.post();
}

// ---- the change logs --------------------------------------------------------------------------------------------

void EnquiryDocument::makeSaver()
{
    delete m_saver;
    m_saver = new records::RecordDialogCore(m_context, m_dialog.data(), kBusiness);
    m_saver->setParent(this);
    m_saver->setShowRefusalReason(true);
    // Always in this order; only the tables with changes are sent.
    m_saver->monitor(u"OIDD"_s, u"DocEntry"_s, kbmtblInquiryDocument);
    m_saver->monitor(u"OIPD"_s, u"DocEntry"_s, kbmtblInquiryPart);
    m_saver->monitor(u"OIPD3"_s, u"DatarowID"_s, kbmtblInquiryConfig);
}

bool EnquiryDocument::hasPendingChanges() const
{
    return m_saver->hasChanges();
}

QString EnquiryDocument::pendingTables() const
{
    return m_saver->pendingTables();
}

QString EnquiryDocument::pendingKeys() const
{
    return m_saver->pendingKeys();
}

bool EnquiryDocument::PostInquiryChanges(const std::function<void(int)>& progress)
{
    m_lastError.clear();
    if (!m_saver->hasChanges())
        return true;
    report(progress, 40);
    // The tables keep their changes until the server accepted them (the remote layer confirms exactly what it
    // sent), so a failure leaves everything for the retry. An error answer or a refusal is shown by the saver;
    // a failed call shows nothing (the user sees the failure page).
    bool ok = false;
    if (!forms::survives(this, [&] { ok = m_saver->SaveChanges(); }))
        return false;
    m_lastError = m_saver->lastErrorAnswer();
    if (ok || !m_lastError.isEmpty())
        report(progress, 90);
    return ok;
}

// ---- save and submit --------------------------------------------------------------------------------------------

EnquiryDocument::SaveOutcome EnquiryDocument::save(const SaveRequest& request, const std::function<void(int)>& progress)
{
    SaveOutcome out;
    // Every call below waits in an event loop: the save stops where it is once the document went away.
    auto tellStopped = forms::guarded(this, [&](const std::exception& e) {
        out.message = request.submit ? enquirywizard::texts::submitFailed() : QString::fromUtf8(e.what());
        m_context.services().messageDlg(out.message, ui::Icon::Information, ui::Ok, dialog());
    });
    report(progress, 10);
    EInquiryStatus = request.submit ? enquirywizard::codes::recLive : enquirywizard::codes::recDraft;
    out.status = EInquiryStatus;
    const QString inqStats = request.submit ? enquirywizard::codes::pstPending : enquirywizard::codes::pstNotSubmitted;
    try {
        if (isNewDocument()) {
            writeNewHeader(request, inqStats);
            BuildPartRows(inqStats);
            // A copy's configuration rows were made with its lines.
            if (!IsCopyDoc)
                BuildConfigRows();
        } else {
            writeSavedHeader(request, request.submit);
            BuildPartRows(inqStats);
            BuildConfigRows();
        }
        report(progress, 30);
        bool posted = false;
        if (!forms::survives(this, [&] { posted = PostInquiryChanges(progress); }))
            return out;
        if (!posted) {
            out.message = m_lastError;
            return out;
        }
        if (isNewDocument()) {
            report(progress, 90);
            if (!forms::survives(this, [&] { out.numbered = requestNumber(EInquiryStatus); }))
                return out;
        }
        if (request.submit
            && (!forms::survives(this, [&] { out.released = releaseForQuoting(); })
                || !forms::survives(this, [this] { sendReminder(); })))
            return out;
    } catch (const std::exception& e) {
        // The save stops where it was; what the server has not accepted stays pending for the next attempt.
        qCWarning(lcEnquiryDocument) << "save stopped:" << e.what();
        tellStopped(e);
        return out;
    }
    out.ok = true;
    FbPNoteSave = false;
    report(progress, 100);
    out.valuesSent = sendValueBatches();
    return out;
}

bool EnquiryDocument::requestNumber(const QString& status)
{
    ParamText p;
    p.add(u"DataAction"_s, 10);
    p.add(u"InquiryDocEntry"_s, targetDocEntry());
    p.add(u"InquiryStatus"_s, status);
    return updateReported(p, remote::FailureNotice::infoBox(status == enquirywizard::codes::recLive
                                                                ? enquirywizard::texts::numberingFailedSubmit()
                                                                : enquirywizard::texts::numberingFailedDraft()));
}

bool EnquiryDocument::releaseForQuoting()
{
    ParamText p;
    p.add(u"DataAction"_s, 15);
    p.add(u"InquiryID"_s, targetDocEntry());
    return updateReported(p, remote::FailureNotice::infoBox(enquirywizard::texts::releaseFailed()));
}

bool EnquiryDocument::updateReported(const ParamText& params, const remote::FailureNotice& notice)
{
    std::optional<remote::BusinessReply> reply;
    if (!forms::survives(this, [&] { reply = remote::updateBusiness(m_context.remote(), kBusiness, params); })
        || reply->ok())
        return reply->ok();
    remote::reportFailure(kBusiness, *reply, m_context.services(), dialog(), notice);
    return false;
}

void EnquiryDocument::sendReminder()
{
    // The enquiry is submitted whether or not the counterpart was told.
    const remote::BusinessReply reply =
        m_context.chat().HWXOutSend(enquirydocs::kReminderCaption,
                                    enquirywizard::texts::reminderContent(m_context.remote().CorpShortName()),
                                    targetDocEntry(), 1, u"XJ"_s, 1);
    if (!reply.ok())
        qCWarning(lcEnquiryDocument) << "reminder not sent:" << reply.detail;
}

// ---- custom-information values ----------------------------------------------------------------------------------

void EnquiryDocument::remapValueRows(MemTable& table)
{
    if (!IsCopyDoc)
        return;
    const int column = table.fieldIndex(u"RecordGUID");
    if (column < 0)
        return;
    // The panels stored the values under the source's line ids; the copy's lines were saved under new ones.
    for (int row = 0; row < table.recordCount(); ++row) {
        const QString id = table.value(row, u"RecordGUID").toString();
        const auto it = m_copyLineIds.constFind(id);
        if (it != m_copyLineIds.cend())
            table.setCell(row, column, it.value());
    }
}

bool EnquiryDocument::sendValueBatches()
{
    TdmRemoteAccess* remote = &m_context.remote();
    remapValueRows(*kbmtblTempUserData);
    remapValueRows(*kbmtblTempUserDataUpdate);
    if (IsCopyDoc && kbmtblTempUserDataUpdate->recordCount() > 0) {
        // The copy's lines have no stored values yet: edited values of source lines are new rows of the copy.
        for (int row = 0; row < kbmtblTempUserDataUpdate->recordCount(); ++row) {
            const QString id = kbmtblTempUserDataUpdate->value(row, u"RecordGUID").toString();
            if (kbmtblTempUserData->locate(u"RecordGUID"_s, id))
                kbmtblTempUserData->deleteRecord();
            kbmtblTempUserData->appendRecord(kbmtblTempUserDataUpdate->rowValues(row));
        }
        kbmtblTempUserDataUpdate->emptyTable();
    }
    // Each batch waits for the server; nothing more is sent or kept once the document went away.
    bool inserted = false;
    bool linked = false;
    if (!forms::survives(this, [&] { inserted = kq::InsertRecordsBatch(remote, *kbmtblTempUserData); })
        || (inserted && !forms::survives(this, [&] { linked = kq::LinkRecordsBatch(remote, *kbmtblTempUserData); })))
        return false;
    bool ok = true;
    if (linked)
        kbmtblTempUserData->emptyTable();
    else
        ok = false;
    bool updated = false;
    if (!forms::survives(this, [&] { updated = kq::UpdateRecordsBatch(remote, *kbmtblTempUserDataUpdate); }))
        return false;
    if (updated)
        kbmtblTempUserDataUpdate->emptyTable();
    else
        ok = false;
    if (!ok)
        qCWarning(lcEnquiryDocument) << "custom-information values not all sent; kept for the next save";
    return ok;
}
