// Loading the enquiry and building its header, line and configuration rows from the display tables.

#include "enquiry/wizard/EnquiryDocument.h"

#include "controls/design/kqDesign.DesignDB.h"
#include "forms/Dialogs.h"
#include "forms/records/RecordDialogCore.h"
#include "platform/core/Guid.h"
#include "platform/core/ParamText.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uTools.h"

#include <QWidget>

#include <utility>

using namespace Qt::StringLiterals;

namespace enquirywizard::texts {

QString loadFailed()
{
    // Uses the remote layer's shared query-error text rather than a text of its own.
    return remote::queryErrorText();
}
QString numberingFailedDraft()
{
    return u"生成询价单号失败，请稍后重试或者联系青枫鹿：400-613-2870"_s;
}
QString numberingFailedSubmit()
{
    return u"生成询价单号失败，请联系青枫鹿：400-613-2870"_s;
}
QString releaseFailed()
{
    return u"数据更新失败，请联系青枫鹿：400-613-2870"_s;
}
QString submitFailed()
{
    return u"提交失败，请重新提交。"_s;
}
QString draftSaved()
{
    return u"您录入的车型询价单信息已保存，您还可以根据需要为此单继续添加,修改或者删除配件，也可以在询价主界面点击“提交车型询价单”按钮进行询价工作。"_s;
}
QString submitted()
{
    return u"您录入的询价单信息已经成功递交，我们会尽快为您报价，请耐心等待！"_s;
}
QString submittedHint()
{
    return u"尊敬的客户：数据递交后，此单不能修改或者取消配件。"_s;
}
QString reminderContent(const QString& corpShortName)
{
    // The short name is put directly before the fixed text, with no separator.
    return corpShortName + u"向您提交了询价单,请尽快完成报价"_s;
}

}  // namespace enquirywizard::texts

namespace {

using Values = QList<std::pair<QString, QVariant>>;

// Writes a row found by its key, or appended with it when there is none, and posts it. Building the rows this
// way can be repeated after a failed save without a second row for the same key.
void putRow(MemTable& table, const QString& keyField, const QString& key, const Values& values)
{
    // Setting the key on an appended row is what lets the next call's locate find it, so building
    // the same key twice overwrites instead of adding a second row.
    if (table.locate(keyField, key)) {
        table.edit();
    } else {
        table.append();
        table.setValue(keyField, key);
    }
    for (const auto& [field, value] : values)
        table.setValue(field, value);
    table.post();
}

QString text(const MemTable& table, int row, const QString& field)
{
    const QVariant v = table.value(row, field);
    // An invalid QVariant gives a null QString, so callers can compare the result or test isEmpty
    // without a check of their own.
    return v.isValid() ? v.toString() : QString();
}

// Lifts a display table's filter while the rows are built from it, and puts it back afterwards.
class Unfiltered {
public:
    // The filter state is read before it is switched off, so the destructor restores exactly what
    // was there; copying is deleted so the restore happens once.
    explicit Unfiltered(MemTable& table) : m_table(table), m_was(table.filtered()) { table.setFiltered(false); }
    ~Unfiltered() { m_table.setFiltered(m_was); }
    Unfiltered(const Unfiltered&) = delete;
    Unfiltered& operator=(const Unfiltered&) = delete;

private:
    MemTable& m_table;
    bool m_was;
};

QSet<QString> keysOf(const MemTable& table, const QString& keyField)
{
    // Duplicate keys collapse into one entry, and a row without a key adds the empty string.
    QSet<QString> keys;
    for (int row = 0; row < table.recordCount(); ++row)
        keys.insert(text(table, row, keyField));
    return keys;
}

}  // namespace

EnquiryDocument::EnquiryDocument(AppContext& context, QObject* parent)
    : QObject(parent)
    , kbmtblInquiryDocument(new MemTable(this))
    , kbmtblInquiryPart(new MemTable(this))
    , kbmtblInquiryConfig(new MemTable(this))
    , kbmtblInquiryPartShow(new MemTable(this))
    , kbmtblInquiryConfigShow(new MemTable(this))
    , kbmtblTempUserData(new MemTable(this))
    , kbmtblTempUserDataUpdate(new MemTable(this))
    , m_context(context)
{
    kbmtblInquiryDocument->setObjectName(u"kbmtblInquiryDocument"_s);
    kbmtblInquiryPart->setObjectName(u"kbmtblInquiryPart"_s);
    kbmtblInquiryConfig->setObjectName(u"kbmtblInquiryConfig"_s);
    kbmtblInquiryPartShow->setObjectName(u"kbmtblInquiryPartShow"_s);
    kbmtblInquiryConfigShow->setObjectName(u"kbmtblInquiryConfigShow"_s);
    kbmtblTempUserData->setObjectName(u"kbmtblTempUserData"_s);
    kbmtblTempUserDataUpdate->setObjectName(u"kbmtblTempUserDataUpdate"_s);
    setUpValueTables();
    makeSaver();
    // The timer repeats every kKeepAliveMs but is only connected here; nothing starts it in the
    // constructor.
    m_keepAlive.setInterval(kKeepAliveMs);
    m_keepAlive.setSingleShot(false);
    connect(&m_keepAlive, &QTimer::timeout, this, &EnquiryDocument::keepAliveTick);
}

EnquiryDocument::~EnquiryDocument() = default;

void EnquiryDocument::setUpValueTables()
{
    kq::CreateRecordValuesTable(*kbmtblTempUserData);
    kq::CreateRecordValuesTable(*kbmtblTempUserDataUpdate);
}

void EnquiryDocument::setDialog(QWidget* dialog)
{
    m_dialog = dialog;
    makeSaver();
}

QString EnquiryDocument::targetDocEntry() const
{
    return IsCopyDoc ? EInquiryDocEntryNew : EInquiryDocEntry;
}

QString EnquiryDocument::userGuid() const
{
    return m_context.remote().UserGUID();
}

QString EnquiryDocument::corpGuid() const
{
    return m_context.remote().CorpGUID();
}

QWidget* EnquiryDocument::dialog() const
{
    return m_dialog.data();
}

// ---- loading ----------------------------------------------------------------------------------------------------

ParamText EnquiryDocument::loadParams() const
{
    ParamText p;
    // A new enquiry sends no DocEntry; an edit or a copy sends EInquiryDocEntry, which for a copy
    // is the source.
    if (TableAction == taAppend) {
        p.add(u"DataAction"_s, 1);
    } else {
        p.add(u"DataAction"_s, 2);
        p.add(u"DocEntry"_s, EInquiryDocEntry);
    }
    p.add(u"ResultDataset"_s, 1);
    return p;
}

bool EnquiryDocument::GetInquiryDocuments()
{
    const auto answer = forms::unlessClosed(
        this, [&] { return std::optional(remote::callBusiness(m_context.remote(), kBusiness, loadParams())); });
    // An empty answer from forms::unlessClosed returns false without any message or change to the
    // tables.
    if (!answer)
        return false;
    const remote::BusinessReply& reply = *answer;
    if (!reply.ok()) {
        remote::reportFailure(kBusiness, reply, m_context.services(), dialog(),
                              remote::FailureNotice::message(enquirywizard::texts::loadFailed()));
        return false;
    }

    // Dataset 0 is the header; the line and configuration tables are loaded only when the reply
    // has more than one result, otherwise their contents stay as they were.
    records::loadDataset(reply, 0, *kbmtblInquiryDocument);
    if (records::resultCount(reply) > 1) {
        records::loadDataset(reply, 1, *kbmtblInquiryPart);
        records::loadDataset(reply, 2, *kbmtblInquiryConfig);
    }
    // The loaded keys are taken before any row is built, so dropStaleRows never deletes a row the
    // server sent; clearing the copy id maps makes a reload hand out fresh ids.
    m_loadedLines = keysOf(*kbmtblInquiryPart, u"DocEntry"_s);
    m_loadedConfig = keysOf(*kbmtblInquiryConfig, u"DatarowID"_s);
    m_copyLineIds.clear();
    m_copyConfigIds.clear();

    // Datasets 3 and 4 fill the display tables the pages edit; FRecordNo is the number of
    // displayed lines as loaded.
    RtcDataSetToMemTable(reply.dataset(3), *kbmtblInquiryPartShow);
    FRecordNo = kbmtblInquiryPartShow->recordCount();
    if (IsCopyDoc) {
        // The copy is a new enquiry: its lines are numbered afresh in the order they came.
        for (int row = 0; row < kbmtblInquiryPartShow->recordCount(); ++row)
            kbmtblInquiryPartShow->setCell(row, kbmtblInquiryPartShow->fieldIndex(u"SerialNo"), row + 1);
        kbmtblInquiryPartShow->first();
    }
    RtcDataSetToMemTable(reply.dataset(4), *kbmtblInquiryConfigShow);

    FMaxSerialNo = 0;
    // The header values are taken only when editing and a header row came; a copy keeps CarType,
    // KQOwnID and CarID from the source but not its VIN.
    if (TableAction == taEdit && kbmtblInquiryDocument->recordCount() > 0) {
        kbmtblInquiryDocument->first();
        CarTpOrg = kbmtblInquiryDocument->fieldByName(u"CarType").asInteger();
        KQOwnID = kbmtblInquiryDocument->fieldByName(u"KQOwnID").asString();
        CarID = kbmtblInquiryDocument->fieldByName(u"CarID").asString();
        if (!IsCopyDoc)
            VIN = kbmtblInquiryDocument->fieldByName(u"VIN").asString();
    }
    // A copy's lines were just renumbered 1..n, so the highest serial number is their count, e.g.
    // 5 loaded lines give FMaxSerialNo 5; otherwise the header's MaxSrlNo is used.
    if (IsCopyDoc)
        FMaxSerialNo = FRecordNo;
    else if (kbmtblInquiryDocument->recordCount() > 0)
        FMaxSerialNo = kbmtblInquiryDocument->fieldByName(u"MaxSrlNo").asInteger();
    FbPNoteSave = false;
    return true;
}

// ---- building the rows ------------------------------------------------------------------------------------------

QString EnquiryDocument::savedLineId(const QString& displayLineId)
{
    // Outside a copy the display id is the saved id; in a copy each display id gets one new GUID,
    // stored in m_copyLineIds, so a retried build returns the same id and putRow overwrites that
    // row.
    if (!IsCopyDoc)
        return displayLineId;
    auto it = m_copyLineIds.find(displayLineId);
    if (it == m_copyLineIds.end())
        it = m_copyLineIds.insert(displayLineId, guid::newGuidString());
    return it.value();
}

void EnquiryDocument::BuildPartRows(const QString& inqStats)
{
    MemTable& show = *kbmtblInquiryPartShow;
    MemTable& lines = *kbmtblInquiryPart;
    // Every display row is built, including those the current filter hides.
    const Unfiltered unfiltered(show);
    const QString user = userGuid();
    QSet<QString> built;
    for (int row = 0; row < show.recordCount(); ++row) {
        const QString displayId = text(show, row, u"DocEntry"_s);
        const QString status = text(show, row, u"Status"_s);
        // A removed line is never sent as submitted.
        const QString lineStats = status == enquirywizard::codes::recDeleted ? enquirywizard::codes::pstNotSubmitted : inqStats;
        // For a new document or a copy the locate is skipped, so every line takes the new-row path
        // under savedLineId.
        const bool existing = !isNewDocument() && lines.locate(u"DocEntry"_s, displayId);
        if (existing) {
            // A saved line gets only its editable fields and statuses; InquiryID, KQPartID,
            // SerialNo and the other fields keep their loaded values.
            putRow(lines, u"DocEntry"_s, displayId,
                   {{u"CstQlt"_s, show.value(row, u"CstQlt")},
                    {u"Num"_s, show.value(row, u"Num")},
                    {u"CstPartNO"_s, show.value(row, u"CstPartNO")},
                    {u"Remark"_s, show.value(row, u"Remark")},
                    {u"Status"_s, status},
                    {u"InqStats"_s, lineStats}});
            built.insert(displayId);
            continue;
        }
        const QString lineId = savedLineId(displayId);
        // InquiryID is targetDocEntry, so a copy's lines belong to the new enquiry rather than the
        // source.
        putRow(lines, u"DocEntry"_s, lineId,
               {{u"InquiryID"_s, targetDocEntry()},
                {u"ChatGUID"_s, EChatGUID},
                {u"lever"_s, 2},
                {u"KQPartID"_s, show.value(row, u"KQPartID")},
                {u"SerialNo"_s, show.value(row, u"SerialNo")},
                {u"CstQlt"_s, show.value(row, u"CstQlt")},
                {u"Num"_s, show.value(row, u"Num")},
                {u"CstPartNO"_s, show.value(row, u"CstPartNO")},
                {u"Remark"_s, show.value(row, u"Remark")},
                {u"Status"_s, status},
                {u"InqStats"_s, lineStats},
                {u"PartType"_s, show.value(row, u"PartType")},
                {u"CreMan"_s, user}});
        built.insert(lineId);
        if (IsCopyDoc) {
            // The source line's configuration rows are written again under new ids and linked to
            // the copy's line id.
            CopyConfigRows(displayId, lineId);
            // What is done to the line from now on (its pictures) belongs to the copy's line.
            show.setCell(row, show.fieldIndex(u"ObjectID"), lineId);
        }
    }
    // A line built by an earlier, failed attempt and removed since must not be saved now.
    dropStaleRows(lines, u"DocEntry"_s, built, m_loadedLines);
    // For a copy, only configuration rows whose source row already has a new id and whose line was
    // built this time are kept; e.g. a line removed after a failed attempt leaves its copied
    // configuration rows outside `current`, so they are dropped.
    if (IsCopyDoc) {
        QSet<QString> current;
        const Unfiltered unfilteredConfig(*kbmtblInquiryConfigShow);
        for (int row = 0; row < kbmtblInquiryConfigShow->recordCount(); ++row) {
            const QString newId = m_copyConfigIds.value(text(*kbmtblInquiryConfigShow, row, u"DatarowID"_s));
            const QString lineId = m_copyLineIds.value(text(*kbmtblInquiryConfigShow, row, u"DocEntry"_s));
            if (!newId.isEmpty() && built.contains(lineId))
                current.insert(newId);
        }
        dropStaleRows(*kbmtblInquiryConfig, u"DatarowID"_s, current, m_loadedConfig);
    }
    // Leaves the line table positioned on its first row.
    lines.first();
}

void EnquiryDocument::CopyConfigRows(const QString& oldLineId, const QString& newLineId)
{
    MemTable& show = *kbmtblInquiryConfigShow;
    const Unfiltered unfiltered(show);
    const QString user = userGuid();
    // Every configuration display row is scanned and only those of oldLineId are copied; a row
    // already copied by an earlier attempt reuses its id from m_copyConfigIds, so putRow
    // overwrites it.
    for (int row = 0; row < show.recordCount(); ++row) {
        if (text(show, row, u"DocEntry"_s) != oldLineId)
            continue;
        const QString oldRowId = text(show, row, u"DatarowID"_s);
        auto it = m_copyConfigIds.find(oldRowId);
        if (it == m_copyConfigIds.end())
            it = m_copyConfigIds.insert(oldRowId, guid::newGuidString());
        putRow(*kbmtblInquiryConfig, u"DatarowID"_s, it.value(), newConfigValues(show, row, newLineId, user));
    }
}

// A configuration row made anew from a displayed one, for the line `lineId` of the enquiry being saved (the copy's
// while copying).
QList<std::pair<QString, QVariant>> EnquiryDocument::newConfigValues(const MemTable& show, int row,
                                                                     const QVariant& lineId, const QString& user) const
{
    // DocEntry ties the row to its line and InquiryID to the enquiry being saved; the other values
    // come from the display row.
    return {{u"DocEntry"_s, lineId},
            {u"InquiryID"_s, targetDocEntry()},
            {u"ConfigID"_s, show.value(row, u"ConfigID")},
            {u"CfgValueID"_s, show.value(row, u"CfgValueID")},
            {u"creMan"_s, user},
            {u"ShowOrder"_s, show.value(row, u"ShowOrder")}};
}

void EnquiryDocument::BuildConfigRows()
{
    MemTable& show = *kbmtblInquiryConfigShow;
    MemTable& config = *kbmtblInquiryConfig;
    const Unfiltered unfiltered(show);
    const QString user = userGuid();
    QSet<QString> built;
    for (int row = 0; row < show.recordCount(); ++row) {
        const QString rowId = text(show, row, u"DatarowID"_s);
        // A display row without a DatarowID is never written and never counted as built.
        if (rowId.isEmpty())
            continue;
        const bool existing = !isNewDocument() && config.locate(u"DatarowID"_s, rowId);
        if (existing) {
            // A saved configuration row gets only its value, order and creMan; its DocEntry and
            // InquiryID stay as loaded.
            putRow(config, u"DatarowID"_s, rowId,
                   {{u"ConfigID"_s, show.value(row, u"ConfigID")},
                    {u"CfgValueID"_s, show.value(row, u"CfgValueID")},
                    {u"ShowOrder"_s, show.value(row, u"ShowOrder")},
                    {u"creMan"_s, user}});
        } else {
            // A new row keeps the display row's own DatarowID and DocEntry, unlike a copy, which
            // gives new ids.
            putRow(config, u"DatarowID"_s, rowId, newConfigValues(show, row, show.value(row, u"DocEntry"), user));
        }
        built.insert(rowId);
    }
    dropStaleRows(config, u"DatarowID"_s, built, m_loadedConfig);
    config.first();
}

void EnquiryDocument::dropStaleRows(MemTable& table, const QString& keyField, const QSet<QString>& keep,
                                    const QSet<QString>& loaded)
{
    // The walk goes from the last row down, so deleting a row does not shift the rows still to be
    // visited; setRecNo takes the 1-based record number, hence row + 1.
    for (int row = table.recordCount() - 1; row >= 0; --row) {
        const QString key = text(table, row, keyField);
        // Rows built in this pass and rows the load brought are never deleted here.
        if (keep.contains(key) || loaded.contains(key))
            continue;
        // Only rows this document made and never saved: deleting a pending insert leaves nothing to send.
        table.setRecNo(row + 1);
        table.deleteRecord();
    }
}
