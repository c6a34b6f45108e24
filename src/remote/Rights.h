#pragma once
// The gate that checks a right (platform/core/RightIds.h) before a guarded feature opens and tells the user when
// it is not held. The server checks the same rights again for the businesses behind the features.

#include "platform/core/RightIds.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

class QWidget;
class TdmApplicationDatabase;
struct AppContext;
namespace ui {
class UiServices;
}

class RightsGate {
public:
    // The refusal of a guarded feature.
    static QString noRightText();
    // The refusal of the rights administration, which has a wording of its own.
    static QString noRightsAdminText();

    RightsGate(TdmApplicationDatabase& database, ui::UiServices& services);
    // The session's rights check and the UI services of a form's context.
    explicit RightsGate(const AppContext& context);

    // Whether the rights loaded hold it (what a form shows or offers).
    bool holds(const QString& rightId) const;
    // True when the user holds the right (asked of the server when the rights loaded lack it: a right granted since
    // the login counts); otherwise the refusal is shown in the standard message dialog.
    bool require(const QString& rightId, QWidget* parent = nullptr) const;
    // True when the user holds any of the rights (the enquiry list opens with either price right).
    bool requireAny(std::initializer_list<QString> rightIds, QWidget* parent = nullptr) const;
    bool requireAny(const QStringList& rightIds, QWidget* parent = nullptr) const;
    // The rights administration: rights::returnManage, refused with its own text.
    bool requireRightsAdmin(QWidget* parent = nullptr) const;

private:
    TdmApplicationDatabase& m_database;
    ui::UiServices& m_services;
};
