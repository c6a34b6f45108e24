#pragma once
// TdmApplicationDatabase: what the client loads once per session and shares across forms, and the store of
// remembered logins.

#include <QObject>

struct AppContext;

class TdmApplicationDatabase : public QObject {
    Q_OBJECT
public:
    explicit TdmApplicationDatabase(AppContext& context, QObject* parent = nullptr);

private:
    AppContext& m_context;
};
