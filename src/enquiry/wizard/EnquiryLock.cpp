// The edit lock of a saved enquiry: taken and kept alive once a second while the wizard edits it, released once
// when the wizard closes. The server lets a lock lapse when its keep-alive stops, so a crashed client does not
// hold an enquiry for ever.

#include "enquiry/wizard/EnquiryDocument.h"

#include "forms/Dialogs.h"
#include "platform/core/ParamText.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

enum class LockAnswer { Accepted, Refused, Failed };

}  // namespace

bool EnquiryDocument::SetEnquiryLock(bool lock)
{
    ParamText p;
    p.add(u"DataAction"_s, 19);
    p.add(u"DocEntry"_s, EInquiryDocEntry);
    p.add(u"LockKind"_s, lock ? 1 : 0);
    p.add(u"ResultDataset"_s, 0);
    std::optional<remote::BusinessReply> answer;
    if (!forms::survives(this, [&] { answer = remote::callBusiness(m_context.remote(), kBusiness, p); })
        || answer->ok())
        return answer->ok();
    const remote::BusinessReply& reply = *answer;
    // Another user's lock is told in the server's words; anything else is the query error.
    const QString reason = reply.status == remote::BusinessReply::Status::Refused && reply.value.isRecord()
                               ? reply.value.record().text(u"Message")
                               : QString();
    const bool refused = !reason.isEmpty();
    const auto tell = [&] {
        if (!m_keepAliveFailed || !m_tickRunning)
            remote::reportFailure(kBusiness, reply, m_context.services(), dialog(),
                                  refused ? remote::FailureNotice::message(reason) : remote::FailureNotice::queryError());
        else
            remote::logFailure(kBusiness, reply);
    };
    if (forms::survives(this, tell) && m_tickRunning) {
        m_keepAliveFailed = true;
        if (refused) {
            // Someone else holds the enquiry now (ours had lapsed): keeping it alive can only fail again.
            stopKeepAlive();
            emit lockLost();
        }
    }
    return false;
}

void EnquiryDocument::startKeepAlive()
{
    m_keepAliveWanted = true;
    m_keepAliveFailed = false;
    if (!m_tickRunning)
        m_keepAlive.start();
}

void EnquiryDocument::stopKeepAlive()
{
    m_keepAliveWanted = false;
    m_keepAlive.stop();
}

void EnquiryDocument::keepAliveTick()
{
    // The call waits in a local event loop: with the timer off meanwhile, ticks never overlap.
    m_keepAlive.stop();
    m_tickRunning = true;
    const auto restart = qScopeGuard(forms::guarded(this, [this] {
        m_tickRunning = false;
        if (m_keepAliveWanted)
            m_keepAlive.start();
    }));
    bool locked = false;
    if (forms::survives(this, [&] { locked = SetEnquiryLock(true); }) && locked)
        m_keepAliveFailed = false;
}

void EnquiryDocument::FormClose()
{
    if (TableAction != taEdit || m_lockReleased)
        return;
    m_lockReleased = true;  // before the call: a second close while it waits must not release again
    stopKeepAlive();
    SetEnquiryLock(false);
}

void EnquiryDocument::restartAsNew()
{
    if (TableAction == taEdit && !m_lockReleased) {
        m_lockReleased = true;
        stopKeepAlive();
        SetEnquiryLock(false);
    }
    kbmtblTempUserData->emptyTable();
    kbmtblTempUserDataUpdate->emptyTable();
    TableAction = taAppend;
    IsCopyDoc = false;
    EInquiryDocEntryNew.clear();
    EInquiryStatus.clear();
    m_copyLineIds.clear();
    m_copyConfigIds.clear();
}
