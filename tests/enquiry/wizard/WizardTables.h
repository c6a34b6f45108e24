/*
 * Builds in-memory copies of the wizard's tables so the guideparts code can be tested without an
 * enquiry document. The constructor creates and opens every table, the add helpers fill them, and
 * parts() hands them over as raw pointers. Those pointers, including the one to maxSerialNo, point
 * into this object, so a Tables must outlive any use of what parts() returns. maxSerialNo is state
 * the tests and the code under test share: addSavedLine raises it, and the code reads it through
 * the same pointer.
 */
#pragma once
// The wizard's display tables as a loaded enquiry delivers them (the columns of Dataset3 and Dataset4), the
// loaded line table and the value tables, for tests of the pages without a document.

#include "controls/design/kqDesign.DesignDB.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "enquiry/wizard/PartSelection.h"
#include "platform/core/MemTable.h"

#include <memory>

namespace wizardtest {

inline const QString kRecLive = kq::codes::recLive;
inline const QString kRecDeleted = kq::codes::recDeleted;

struct Tables {
    MemTable lines;         // kbmtblInquiryPartShow
    MemTable config;        // kbmtblInquiryConfigShow
    MemTable loadedLines;   // kbmtblInquiryPart
    MemTable userData;      // kbmtblTempUserData
    MemTable userDataUpdate;
    // Highest serial number added so far; addSavedLine keeps the maximum, so adding serials 3 then
    // 1 leaves it at 3.
    int maxSerialNo = 0;

    Tables()
    {
        for (const char16_t* f : {u"DocEntry", u"KQPartID", u"Name", u"Num", u"CstPartNO", u"Remark", u"CstQlt",
                                  u"Status", u"DocNum", u"ObjectID"})
            lines.addField(QString::fromUtf16(f), FieldType::String, 200);
        lines.addField(QStringLiteral("SerialNo"), FieldType::Integer);
        lines.addField(QStringLiteral("PartType"), FieldType::Integer);
        lines.open();
        for (const char16_t* f : {u"DocEntry", u"DatarowID", u"name", u"value", u"ConfigID", u"CfgValueID"})
            config.addField(QString::fromUtf16(f), FieldType::String, 200);
        config.addField(QStringLiteral("ShowOrder"), FieldType::Integer);
        config.open();
        // The loaded line table holds only two ids, each 36 characters wide, the length of a GUID
        // in text form.
        loadedLines.addField(QStringLiteral("DocEntry"), FieldType::String, 36);
        loadedLines.addField(QStringLiteral("InquiryID"), FieldType::String, 36);
        loadedLines.open();
        kq::CreateRecordValuesTable(userData);
        kq::CreateRecordValuesTable(userDataUpdate);
    }

    guideparts::PartTables parts()
    {
        // The order of the pointers must match the member order of guideparts::PartTables, since
        // this is aggregate initialisation.
        return {&lines, &config, &loadedLines, &userData, &userDataUpdate, &maxSerialNo};
    }

    // A line as the server delivers a saved one (also in the loaded line table).
    void addSavedLine(const QString& id, int serialNo, const QString& partId, const QString& name,
                      const QString& quality)
    {
        lines.append();
        lines.setValue(u"DocEntry", id);
        lines.setValue(u"SerialNo", serialNo);
        lines.setValue(u"KQPartID", partId);
        lines.setValue(u"Name", name);
        lines.setValue(u"Num", QStringLiteral("1"));
        lines.setValue(u"CstQlt", quality);
        lines.setValue(u"PartType", 0);
        lines.setValue(u"Status", kRecLive);
        lines.post();
        // Each saved line is mirrored into the loaded line table under the fixed enquiry id ENQ;
        // rows appended directly to lines, bypassing this helper, have no such entry.
        loadedLines.appendRecord({id, QStringLiteral("ENQ")});
        // qMax so that lines added out of order never lower the maximum.
        maxSerialNo = qMax(maxSerialNo, serialNo);
    }

    void addConfig(const QString& lineId, const QString& name, const QString& value, int order)
    {
        config.append();
        config.setValue(u"DocEntry", lineId);
        // The row id joins the first four characters of the line id with the order; for example
        // line L-001 with order 2 gives R-L-002. Two rows of one line therefore need different
        // orders to get different ids.
        config.setValue(u"DatarowID", QString(QStringLiteral("R-") + lineId.left(4) + QString::number(order)));
        config.setValue(u"name", name);
        config.setValue(u"value", value);
        // ConfigID and CfgValueID come from the name and the value, so rows with the same name
        // share a ConfigID.
        config.setValue(u"ConfigID", QString(QStringLiteral("C-") + name));
        config.setValue(u"CfgValueID", QString(QStringLiteral("V-") + value));
        config.setValue(u"ShowOrder", order);
        config.post();
    }

    // Compares each record's field as text, so an integer field is matched by its string form,
    // e.g. SerialNo 2 matches "2"; an empty table gives 0.
    int rowsOf(MemTable& table, QStringView field, const QString& value)
    {
        int n = 0;
        for (int r = 0; r < table.recordCount(); ++r)
            n += table.value(r, field).toString() == value ? 1 : 0;
        return n;
    }
};

}  // namespace wizardtest
