/*
 * Talks to the design business for custom-information forms. It builds the parameter text of each
 * DataAction, loads templates and record values into MemTables and passes them to TDesginPanel,
 * and sends user values, control deletions and batches of record rows. Every call goes through
 * callDesign, which logs a failure and returns nothing. Ids are checked with guid::isGuidText
 * before a call, so a record without an id never reaches the server. The panel's values state, set
 * by LoadRecordValues and ShowRecordValues, stops StoreRecordValues and SaveUserValues from
 * writing values that were never loaded.
 */
#include "controls/design/kqDesign.DesignDB.h"

#include "controls/design/kqDesign.Design.h"
#include "platform/core/DelimitedText.h"
#include "platform/core/Guid.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcValue.h"
#include "remote/BusinessCall.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uTools.h"

#include <QLoggingCategory>
#include <QPointer>

#include <functional>

namespace kq {

namespace {

Q_LOGGING_CATEGORY(lcDesign, "orvane.design")

const QString kRecordGuid = QStringLiteral("RecordGUID");
const QString kPartGuid = QStringLiteral("PartGuid");

// One "GetDesginInfo" call; the reply when the server answered with Result True.
std::optional<rpc::Value> callDesign(TdmRemoteAccess* remote, const ParamText& params)
{
    // A null remote returns nothing without logging anything.
    if (!remote)
        return std::nullopt;
    remote::BusinessReply reply = remote::callBusiness(*remote, kDesignBusiness, params);
    if (!reply.ok()) {
        // The templates and values are optional parts of their forms: a failure is logged, never shown.
        remote::logFailure(kDesignBusiness, reply);
        return std::nullopt;
    }
    return std::move(reply.value);
}

bool sendDesign(TdmRemoteAccess* remote, const ParamText& params)
{
    // Only success matters here; the reply's content is dropped.
    return callDesign(remote, params).has_value();
}

QString cellText(const MemTable& table, int row, const QString& field)
{
    const QVariant v = table.value(row, field);
    // An invalid variant reads as an empty string.
    return v.isValid() ? v.toString() : QString();
}

bool rowsHaveGuids(const MemTable& table, const QStringList& fields)
{
    // Checks every listed field of every row and stops at the first one that fails; the log
    // numbers rows from 1.
    for (int row = 0; row < table.recordCount(); ++row)
        for (const QString& f : fields)
            if (!guid::isGuidText(cellText(table, row, f))) {
                qCWarning(lcDesign) << "value row" << row + 1 << "has no valid" << f << "- batch not sent";
                return false;
            }
    return true;
}

// A batch over every row of the table: the action and the row count, what `addRow` adds for each row (numbered
// from 1), and no dataset back. None for an empty table, or when a row lacks a valid id in one of `guids`.
std::optional<ParamText> rowsParams(MemTable& table, TDesignAction action, const QStringList& guids,
                                    const std::function<void(ParamText&, int, const QString&)>& addRow)
{
    // Example: two rows give DataAction, dataCount 2, the keys addRow adds under suffixes 1 and 2,
    // and ResultDataset 0 last.
    const int n = table.recordCount();
    if (n == 0 || !rowsHaveGuids(table, guids))
        return std::nullopt;
    ParamText p;
    p.add(QStringLiteral("DataAction"), int(action));
    p.add(QStringLiteral("dataCount"), n);
    for (int row = 0; row < n; ++row)
        addRow(p, row, QString::number(row + 1));
    p.add(QStringLiteral("ResultDataset"), 0);
    return p;
}

}  // namespace

QString QuoteValue(const QString& value)
{
    QString out = value;
    // Doubles each single quote and wraps the whole value: O'Neil becomes 'O''Neil', and an empty
    // value becomes ''.
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QStringList SplitComboValues(const QString& cValues)
{
    // Items are separated by semicolons, and a double quote quotes an item.
    delimited::Options o;
    o.delimiter = QLatin1Char(';');
    o.quote = QLatin1Char('"');
    o.strictDelimiter = false;
    return delimited::split(cValues, o);
}

void CreateRecordValuesTable(MemTable& table)
{
    // Closing and clearing first rebuilds the table from scratch. Both ids get 36 characters, the
    // length of a hyphenated GUID text, and each value field gets 50.
    table.close();
    table.clearFields();
    table.addField(kPartGuid, FieldType::String, 36);
    table.addField(kRecordGuid, FieldType::String, 36);
    for (int n = 1; n <= kDesignValueFields; ++n)
        table.addField(valueFieldName(n), FieldType::String, 50);
    table.createTable();
}

// ---- parameter texts -------------------------------------------------------------------------------------------

ParamText LoadParams(int dataAction, const QString& key)
{
    // The key always goes under PartGuid, including the record id that the record template and
    // values loads pass in.
    return ParamText::query(dataAction, QStringLiteral("PartGuid"), key);
}

ParamText SaveUserValuesParams(const QStringList& quotedAssignments, const QString& recordGuid)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), int(daSaveUserValues));
    // The assignments are joined with commas as given: info1='a' and info2='b' give
    // info1='a',info2='b'.
    p.add(QStringLiteral("pstr"), quotedAssignments.join(QLatin1Char(',')));
    // The record's id is sent under the key PartGuid.
    p.add(QStringLiteral("PartGuid"), recordGuid);
    p.add(QStringLiteral("ResultDataset"), 0);
    return p;
}

ParamText DeleteDesignCtlParams(const QString& controlId)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), int(daDeleteDesignCtl));
    p.add(QStringLiteral("CtlID"), controlId);
    p.add(QStringLiteral("ResultDataset"), 0);
    return p;
}

ParamText ConfirmStateParams(const QString& inquiryId, const QString& lineId)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), int(daConfirmState));
    // Unlike the senders, this asks for a dataset, which LoadConfirmState reads as Dataset0.
    p.add(QStringLiteral("ResultDataset"), 1);
    p.add(QStringLiteral("InquiryID"), inquiryId);
    p.add(QStringLiteral("DocEntry"), lineId);
    return p;
}

std::optional<ParamText> InsertRecordsParams(MemTable& table)
{
    return rowsParams(table, daInsertRecords, {kRecordGuid}, [&](ParamText& p, int row, const QString& i) {
        // The record id comes first, then every value field in order, each quoted: 'id','a','',
        // and so on.
        QStringList values{QuoteValue(cellText(table, row, kRecordGuid))};
        for (int f = 1; f <= kDesignValueFields; ++f)
            values << QuoteValue(cellText(table, row, valueFieldName(f)));
        p.add(QStringLiteral("ValuesInfo") + i, values.join(QLatin1Char(',')));
    });
}

std::optional<ParamText> UpdateRecordsParams(MemTable& table)
{
    return rowsParams(table, daUpdateRecords, {kRecordGuid}, [&](ParamText& p, int row, const QString& i) {
        QStringList assignments;
        for (int f = 1; f <= kDesignValueFields; ++f)
            assignments << valueFieldName(f) + QLatin1Char('=') + QuoteValue(cellText(table, row, valueFieldName(f)));
        p.add(QStringLiteral("ValuesInfo") + i, assignments.join(QLatin1Char(',')));
        // The record id goes unquoted under its own numbered key, beside the assignments.
        p.add(QStringLiteral("RECORDGUID") + i, cellText(table, row, kRecordGuid));
    });
}

std::optional<ParamText> LinkRecordsParams(MemTable& table)
{
    // Both ids must be valid in every row before anything is sent.
    return rowsParams(table, daLinkRecords, {kRecordGuid, kPartGuid}, [&](ParamText& p, int row, const QString& i) {
        p.add(QStringLiteral("RecordGuid") + i, cellText(table, row, kRecordGuid));
        p.add(QStringLiteral("PartGuid") + i, cellText(table, row, kPartGuid));
    });
}

// ---- loaders ---------------------------------------------------------------------------------------------------

TDesignLoad LoadDesignData(TdmRemoteAccess* remote, MemTable& table, const QString& key, int dataAction)
{
    // A record that was never saved has no id yet, and so nothing stored under it.
    if (!guid::isGuidText(key))
        return TDesignLoad::Empty;
    // The call waits in a local event loop: the form that owns the table may close meanwhile.
    const QPointer<MemTable> target(&table);
    const std::optional<rpc::Value> reply = callDesign(remote, LoadParams(dataAction, key));
    // When the table's owner went away during the call, the result is Failed even though the
    // server answered, so nothing is written into a freed table.
    if (!reply || !target)
        return TDesignLoad::Failed;
    const rpc::Value* dataset = reply->record().find(u"Dataset0");
    if (!dataset || !dataset->isTable()) {
        qCWarning(lcDesign) << "GetDesginInfo" << dataAction << "answered without Dataset0";
        return TDesignLoad::Failed;
    }
    // An empty dataset leaves the table as it was.
    if (dataset->table().rows.isEmpty())
        return TDesignLoad::Empty;
    RtcDataSetToMemTable(dataset->table(), table);
    return TDesignLoad::Loaded;
}

namespace {

TTemplateLoad loadTemplate(MemTable& table, TDesginPanel& panel, const QString& key, int action, bool checkEnabled)
{
    // Closing first means that on Empty or Failed the caller's table does not keep rows from an
    // earlier load.
    table.close();
    const QPointer<TDesginPanel> alive(&panel);
    const QPointer<MemTable> tableAlive(&table);
    const TDesignLoad r = LoadDesignData(panel.remoteAccess(), table, key, action);
    // When the panel is gone, the table is left as it is and nothing else is done.
    if (!alive)
        return TTemplateLoad::Failed;
    TTemplateLoad result;
    if (r == TDesignLoad::Loaded && table.recordCount() > 0) {
        panel.LoadCtl(table, checkEnabled);
        panel.setShowLine(false);
        result = TTemplateLoad::Rendered;
    } else {
        // FreeAll runs in both non-rendered cases; the result still tells a failed call from a
        // part or record with no template.
        panel.FreeAll();
        result = r == TDesignLoad::Failed ? TTemplateLoad::Failed : TTemplateLoad::NoTemplate;
    }
    // The table may have gone with its owner while the call waited.
    if (tableAlive)
        table.close();
    return result;
}

}  // namespace

TTemplateLoad LoadPartTemplate(MemTable& table, TDesginPanel& panel)
{
    // A part template always loads with checkEnabled false.
    return loadTemplate(table, panel, panel.PartGUID, daPartTemplate, false);
}

TTemplateLoad LoadRecordTemplate(MemTable& table, TDesginPanel& panel, bool checkEnabled)
{
    return loadTemplate(table, panel, panel.RecordGUID, daRecordTemplate, checkEnabled);
}

TValuesLoad LoadRecordValues(MemTable& table, TDesginPanel& panel)
{
    const QPointer<TDesginPanel> alive(&panel);
    // Unlike a template load, the values table is not closed afterwards, so ShowRecordValues and
    // StoreRecordValues can later find the record's row in it.
    const TDesignLoad r = LoadDesignData(panel.remoteAccess(), table, panel.RecordGUID, daRecordValues);
    if (!alive)
        return TValuesLoad::Failed;
    switch (r) {
    case TDesignLoad::Loaded:
        panel.UpdateData(table);
        panel.setValuesState(TDesginPanel::ValuesState::Loaded);
        return TValuesLoad::Loaded;
    case TDesignLoad::Empty:
        panel.setValuesState(TDesginPanel::ValuesState::NoValues);
        return TValuesLoad::NoValues;
    case TDesignLoad::Failed:
        break;
    }
    // Reached only from the Failed case, which marks the panel so later stores and saves are
    // refused.
    panel.setValuesState(TDesginPanel::ValuesState::Failed);
    return TValuesLoad::Failed;
}

bool ShowRecordValues(MemTable& table, TDesginPanel& panel)
{
    // These cases return false without changing the panel's values state.
    if (panel.RecordGUID.isEmpty() || !table.active() || !table.hasField(kRecordGuid))
        return false;
    // A record with no row in the table returns false and leaves the panel's state as it was.
    if (!table.locate(kRecordGuid, panel.RecordGUID))
        return false;
    panel.UpdateData(table);
    panel.setValuesState(TDesginPanel::ValuesState::Loaded);
    return true;
}

bool StoreRecordValues(MemTable& table, TDesginPanel& panel)
{
    // After a failed load the panel shows blanks, not the record's values: kept here, they would go out with
    // the next update batch and overwrite what the server holds.
    if (panel.valuesState() == TDesginPanel::ValuesState::Failed) {
        qCWarning(lcDesign) << "values of" << panel.RecordGUID << "were not loaded; not stored";
        return false;
    }
    // The first store builds the table; a table that already has fields but is closed is reopened.
    if (table.fieldCount() == 0)
        CreateRecordValuesTable(table);
    else if (!table.active())
        table.open();
    // Each line is read below as a field name, an equals sign and a value.
    const QStringList assignments = panel.CommitUserData(true);
    if (table.locate(kRecordGuid, panel.RecordGUID)) {
        table.edit();
    } else {
        table.append();
        table.setValue(kRecordGuid, panel.RecordGUID);
        table.setValue(kPartGuid, panel.PartGUID);
    }
    // By name, not by position: a table whose columns came in another order must not lose its ids.
    for (int n = 1; n <= kDesignValueFields; ++n)
        table.setValue(valueFieldName(n), QVariant());
    for (const QString& line : assignments) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines with no equals sign and lines that begin with one.
        if (eq <= 0)
            continue;
        const QString field = line.left(eq);
        // Only names that valueFieldNumber accepts are written, so a line naming an id column
        // cannot change it. The value is everything after the first equals sign: "info2=a=b"
        // stores "a=b".
        if (valueFieldNumber(field) > 0)
            table.setValue(field, line.mid(eq + 1));
    }
    // The result of post() is the result of the store.
    return table.post();
}

// ---- senders ---------------------------------------------------------------------------------------------------

bool SaveUserValues(TDesginPanel& panel)
{
    if (panel.valuesState() == TDesginPanel::ValuesState::Failed) {
        qCWarning(lcDesign) << "values of" << panel.RecordGUID << "were not loaded; not saved";
        return false;
    }
    // A record that was never saved returns false without a call.
    if (!guid::isGuidText(panel.RecordGUID))
        return false;
    return sendDesign(panel.remoteAccess(), SaveUserValuesParams(panel.CommitUserData(false), panel.RecordGUID));
}

bool DeleteDesignCtl(TdmRemoteAccess* remote, const QString& controlId)
{
    // Returns false without a call when the id is not GUID text.
    if (!guid::isGuidText(controlId))
        return false;
    return sendDesign(remote, DeleteDesignCtlParams(controlId));
}

namespace {

bool sendBatch(TdmRemoteAccess* remote, MemTable& table, std::optional<ParamText> (*build)(MemTable&))
{
    // An empty table counts as success without a call, whereas a row with an invalid id makes the
    // builder return nothing and the batch fail.
    if (table.recordCount() == 0)
        return true;
    const std::optional<ParamText> params = build(table);
    return params && sendDesign(remote, *params);
}

}  // namespace

bool InsertRecordsBatch(TdmRemoteAccess* remote, MemTable& table)
{
    return sendBatch(remote, table, &InsertRecordsParams);
}

bool UpdateRecordsBatch(TdmRemoteAccess* remote, MemTable& table)
{
    return sendBatch(remote, table, &UpdateRecordsParams);
}

bool LinkRecordsBatch(TdmRemoteAccess* remote, MemTable& table)
{
    return sendBatch(remote, table, &LinkRecordsParams);
}

std::optional<bool> LoadConfirmState(TdmRemoteAccess* remote, const QString& inquiryId, const QString& lineId)
{
    // Returns nothing without a call when either id is not GUID text.
    if (!guid::isGuidText(inquiryId) || !guid::isGuidText(lineId))
        return std::nullopt;
    const std::optional<rpc::Value> reply = callDesign(remote, ConfirmStateParams(inquiryId, lineId));
    if (!reply)
        return std::nullopt;
    const rpc::Value* dataset = reply->record().find(u"Dataset0");
    if (!dataset || !dataset->isTable())
        return std::nullopt;
    const rpc::Table& t = dataset->table();
    const qsizetype column = t.fieldIndex(u"CfgCnfrm");
    // An answer with no rows or no CfgCnfrm column means "not confirmed" (false), unlike a failed
    // call, which returns nothing.
    if (t.rows.isEmpty() || column < 0)
        return false;
    // Only the first row is read.
    return t.rows.first().value(column).toBool();
}

}  // namespace kq
