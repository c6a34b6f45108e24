#pragma once
// Custom-information templates and values on the server ("GetDesginInfo"): the loaders that render a template
// into a designer panel and fill it with a record's values, the local store of a panel's values in a value
// table, and the senders (single save, control delete, and the insert/update/link batches of the enquiry save).
//
// Values travel as quoted SQL-literal text ('it''s'), as the server expects them. A value's line breaks travel
// as the character 11 like every other parameter value (ParamText), so a memo can never add lines of its own to
// a request; the server turns them back into line breaks.
//
// The loaders tell a failed load apart from "nothing stored", and the senders answer whether the server took
// the data: a caller shows its own error and never saves after a failed load.

#include "platform/core/DesignValueFields.h"

#include "platform/core/ParamText.h"

#include <QString>
#include <QStringList>

#include <optional>

class MemTable;
class TdmRemoteAccess;

namespace kq {

class TDesginPanel;

inline const QString kDesignBusiness = QStringLiteral("GetDesginInfo");

enum TDesignAction : int {
    daPartTemplate = 1,
    daRecordValues = 2,
    daSaveUserValues = 4,
    daDeleteDesignCtl = 5,
    daInsertRecords = 14,
    daUpdateRecords = 15,
    daLinkRecords = 16,
    daRecordTemplate = 17,
    daConfirmState = 18,
};

constexpr int kDesignValueFields = designvalues::kFieldCount;

// "info1" … "info30".
inline QString valueFieldName(int number) { return designvalues::fieldName(number); }
// 1 … 30 for a value field name in any letter case; 0 for anything else.
inline int valueFieldNumber(QStringView name) { return designvalues::fieldNumber(name); }

// A value as an SQL-style literal: enclosed in single quotes, inner quotes doubled.
QString QuoteValue(const QString& value);
// The combo items of a template's c_values: ";" separates, blanks and control characters separate unquoted
// items too, a double-quoted item keeps its blanks, a trailing ";" gives an empty last item.
QStringList SplitComboValues(const QString& cValues);

// A value table as the forms keep it: PartGuid, RecordGUID, then info1 … info30 (text of 50 characters).
void CreateRecordValuesTable(MemTable& table);

// ---- parameter texts, exactly as sent ------------------------------------------------------------------------
ParamText LoadParams(int dataAction, const QString& key);
ParamText SaveUserValuesParams(const QStringList& quotedAssignments, const QString& recordGuid);
ParamText DeleteDesignCtlParams(const QString& controlId);
ParamText ConfirmStateParams(const QString& inquiryId, const QString& lineId);
// The batches over every row of a value table; nullopt when the table has no rows, or when a row's id is not a
// GUID text (nothing of such a table is sent).
std::optional<ParamText> InsertRecordsParams(MemTable& table);
std::optional<ParamText> UpdateRecordsParams(MemTable& table);
std::optional<ParamText> LinkRecordsParams(MemTable& table);

// ---- loaders ---------------------------------------------------------------------------------------------------
enum class TDesignLoad {
    Loaded,  // the server answered with rows
    Empty,   // the server answered, without rows (or there was no id to ask for)
    Failed,  // no usable answer
};

// Asks for Dataset0 of a load action with PartGuid=key. Only rows replace the table's contents; an empty or
// failed answer leaves the table exactly as it was.
TDesignLoad LoadDesignData(TdmRemoteAccess* remote, MemTable& table, const QString& key, int dataAction);

enum class TTemplateLoad { Rendered, NoTemplate, Failed };
enum class TValuesLoad { Loaded, NoValues, Failed };

// The template of the panel's PartGUID, rendered with check boxes disabled. The table is closed afterwards;
// without a template (or after a failure) the panel is emptied.
TTemplateLoad LoadPartTemplate(MemTable& table, TDesginPanel& panel);
// The layout stored for the panel's RecordGUID.
TTemplateLoad LoadRecordTemplate(MemTable& table, TDesginPanel& panel, bool checkEnabled);
// The stored values of the panel's RecordGUID, shown when a row came; otherwise the controls keep what they
// show (never another record's row left in the table). The result is remembered on the panel.
TValuesLoad LoadRecordValues(MemTable& table, TDesginPanel& panel);
// The values of the row of a value table whose RecordGUID is exactly the panel's; false when there is none.
bool ShowRecordValues(MemTable& table, TDesginPanel& panel);
// Writes the panel's values into the value table's row of its RecordGUID (appended when missing): all 30 value
// fields are emptied first, then the bound controls' values are set. False when the row could not be posted,
// and (storing nothing) when the panel's last value load failed.
bool StoreRecordValues(MemTable& table, TDesginPanel& panel);

// ---- senders (true when the server took the data) ------------------------------------------------------------
// Refused without sending when the panel's last value load failed.
bool SaveUserValues(TDesginPanel& panel);
bool DeleteDesignCtl(TdmRemoteAccess* remote, const QString& controlId);
// An empty table sends nothing and answers true.
bool InsertRecordsBatch(TdmRemoteAccess* remote, MemTable& table);
bool UpdateRecordsBatch(TdmRemoteAccess* remote, MemTable& table);
bool LinkRecordsBatch(TdmRemoteAccess* remote, MemTable& table);

// Whether the line's configuration was confirmed (CfgCnfrm of Dataset0's first row, false without rows);
// nullopt when the call failed.
std::optional<bool> LoadConfirmState(TdmRemoteAccess* remote, const QString& inquiryId, const QString& lineId);

}  // namespace kq
