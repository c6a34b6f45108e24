#pragma once
// The two paths the client posts its calls to: the session's own calls and the business functions.

#include <QString>

inline const QString kSystem = QStringLiteral("/$System");
inline const QString kBusiness = QStringLiteral("/$Business");
