/*
 * Holds the wizard's page state without widgets. pageHeader, pageCaption and pageButtons are fixed
 * tables per page, while GuideFlow keeps the mode, the current page, its header and the save
 * flags. enter sets the start page for a mode and clears those flags. Each step moves only from
 * its one expected page and answers false elsewhere, so a stray or repeated button press changes
 * nothing. startSave and finishSave bracket a save through m_saving, which also makes
 * closeDecision refuse. m_saved and m_lastOk, set by finishSave, decide whether the picture copy
 * is offered and whether a close must ask first.
 */
#include "enquiry/wizard/GuideFlow.h"

namespace guide {

namespace {

// kAddParts heads the parts page when it follows a chosen or named vehicle; kChooseParts heads it
// in every other case.
const QString kFindVehicle = QStringLiteral("查找车辆");
const QString kAddParts = QStringLiteral("添加配件到询价列表中");
const QString kChooseParts = QStringLiteral("选择配件");
const QString kPreview = QStringLiteral("询价单预览");
const QString kConditions = QStringLiteral("设定限定条件");
const QString kSavingDraft = QStringLiteral("正在保存询价单");
const QString kSubmitting = QStringLiteral("正在递交");
const QString kDone = QStringLiteral("操作完成");
const QString kSubmitted = QStringLiteral("递交完成");
const QString kTickPictures = QStringLiteral("勾选需要复制的图片");

}  // namespace

Header pageHeader(Page page)
{
    switch (page) {
    case Page::Vehicle: return {0, kFindVehicle};
    case Page::Parts: return {40, kChooseParts};
    case Page::Overview: return {60, kPreview};
    case Page::Conditions: return {67, kConditions};
    // The table gives the draft caption; a submission's header of 83 and kSubmitting is set by
    // startSave instead.
    case Page::Progress: return {80, kSavingDraft};
    case Page::Success: return {100, kDone};
    // finishSave never uses this entry on a failure: it keeps whatever header the save left.
    case Page::Failure: return {100, kDone};
    case Page::CopyPictures: return {99, kTickPictures};
    }
    return {};
}

QString pageCaption(Page page)
{
    switch (page) {
    case Page::Vehicle: return QStringLiteral("1查找车辆");
    case Page::Parts: return QStringLiteral("2选择配件");
    case Page::Overview: return QStringLiteral("3清单总览");
    case Page::Conditions: return QStringLiteral("4限定条件");
    case Page::Progress: return QStringLiteral("5上传过程");
    case Page::Success: return QStringLiteral("6上传成功");
    case Page::Failure: return QStringLiteral("7上传失败");
    case Page::CopyPictures: return QStringLiteral("4.1复制图片");
    }
    return {};
}

Buttons pageButtons(Page page)
{
    Buttons b;
    switch (page) {
    case Page::Vehicle:
    case Page::Parts:
        b.next = b.cancel = true;
        break;
    case Page::Overview:
        b.back = b.ok = b.cancel = true;
        break;
    case Page::Conditions:
        b.back = b.submit = b.cancel = true;
        break;
    case Page::Progress:
        break;  // nothing may interrupt a save
    case Page::Success:
        b.finish = b.continueEnquiry = true;
        break;
    case Page::Failure:
        b.failureBack = b.cancel = true;
        break;
    case Page::CopyPictures:
        b.copyPictures = true;
        break;
    }
    return b;
}

void GuideFlow::enter(EntryMode mode)
{
    m_mode = mode;
    // "继续询价" re-enters New after a save, so the flags of that save must not carry over.
    // m_firstShow is not reset here, so firstActivation still answers only once.
    m_saving = false;
    m_lastDraft = false;
    m_lastOk = false;
    m_saved = false;
    switch (mode) {
    case EntryMode::New: go(Page::Vehicle, {0, kFindVehicle}); break;
    case EntryMode::NewForVehicle: go(Page::Parts, {40, kAddParts}); break;
    case EntryMode::AddParts:
    case EntryMode::Copy: go(Page::Parts, {40, kChooseParts}); break;
    // The submit mode shows the progress page; its header is set when the submission starts.
    case EntryMode::SubmitSaved: go(Page::Progress, {0, QString()}); break;
    }
}

bool GuideFlow::editsSaved() const
{
    // Only New and NewForVehicle work on an enquiry that has not been saved yet.
    return m_mode == EntryMode::AddParts || m_mode == EntryMode::SubmitSaved || m_mode == EntryMode::Copy;
}

void GuideFlow::go(Page page, Header header)
{
    m_page = page;
    m_header = std::move(header);
}

bool GuideFlow::moveFrom(Page from, Page to, Header header)
{
    if (m_page != from)
        return false;
    go(to, std::move(header));
    return true;
}

Activation GuideFlow::firstActivation()
{
    Activation a;
    if (!m_firstShow)
        return a;
    m_firstShow = false;
    // The flags follow from the start page. For example, AddParts opens on Parts on a saved
    // enquiry and gets startKeepAlive and typeParts, while NewForVehicle gets typeParts only.
    a.searchVehicles = m_page == Page::Vehicle;
    a.startKeepAlive = m_page == Page::Parts && editsSaved();
    a.submitNow = m_page == Page::Progress && isSubmitMode();
    a.typeParts = m_page == Page::Parts;
    return a;
}

bool GuideFlow::takeVehicle()
{
    return moveFrom(Page::Vehicle, Page::Parts, {40, kAddParts});
}

bool GuideFlow::toOverview()
{
    return moveFrom(Page::Parts, Page::Overview, {60, kPreview});
}

bool GuideFlow::backToParts()
{
    return moveFrom(Page::Overview, Page::Parts, {40, kChooseParts});
}

bool GuideFlow::startSave(bool draft)
{
    if (m_saving)
        return false;
    // A submission from Conditions passes with draft false. A draft asked for on Conditions fails
    // all three checks and returns false without touching any state.
    const bool fromOverview = m_page == Page::Overview;
    // Page 4 only ever submits; the submit mode submits from the progress page it opened on.
    const bool fromConditions = m_page == Page::Conditions && !draft;
    // The submit mode's own submission counts only while nothing has been saved yet in this mode.
    const bool submitMode = m_page == Page::Progress && isSubmitMode() && !draft && !m_saved;
    if (!fromOverview && !fromConditions && !submitMode)
        return false;
    m_saving = true;
    m_lastDraft = draft;
    go(Page::Progress, draft ? Header{80, kSavingDraft} : Header{83, kSubmitting});
    return true;
}

bool GuideFlow::finishSave(bool ok)
{
    if (!m_saving)
        return false;
    m_saving = false;
    m_lastOk = ok;
    if (ok) {
        // m_saved stays true for the rest of the mode, even if a later save fails.
        m_saved = true;
        go(Page::Success, {100, m_lastDraft ? kDone : kSubmitted});
    } else {
        m_page = Page::Failure;  // the header stays as the save left it
    }
    return true;
}

bool GuideFlow::backFromFailure()
{
    if (m_page != Page::Failure)
        return false;
    // A failed draft returns to the overview. Every failed submission returns to Conditions,
    // including one started from the overview or by the submit mode.
    if (m_lastDraft)
        go(Page::Overview, {60, kPreview});
    else
        go(Page::Conditions, {67, kConditions});
    return true;
}

bool GuideFlow::backToOverview()
{
    return moveFrom(Page::Conditions, Page::Overview, {60, kPreview});
}

bool GuideFlow::offersCopyPictures(bool hasPictures) const
{
    return isCopy() && hasPictures && m_saved && m_lastOk && m_page == Page::Success;
}

bool GuideFlow::showCopyPictures()
{
    // Passes true because whether pictures exist is the caller's check, made through
    // offersCopyPictures.
    if (!offersCopyPictures(true))
        return false;
    go(Page::CopyPictures, {99, kTickPictures});
    return true;
}

bool GuideFlow::finishCopyPictures()
{
    return moveFrom(Page::CopyPictures, Page::Success, {100, kDone});
}

CloseDecision GuideFlow::closeDecision(bool changed) const
{
    // This check comes first, so a running save is refused on every page.
    if (m_saving)
        return CloseDecision::Refuse;
    if (m_page == Page::Success)
        return CloseDecision::CloseAsDone;
    // After the copy was stored nothing of the wizard's lines is left unsaved.
    if (m_page == Page::CopyPictures || m_saved)
        return CloseDecision::Close;
    // changed matters only before any successful save; for example, a first save that failed with
    // edited lines asks before closing.
    return changed ? CloseDecision::Ask : CloseDecision::Close;
}

}  // namespace guide
