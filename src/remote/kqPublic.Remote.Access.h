#pragma once
// TdmRemoteAccess: the single session object through which every server call of the business forms goes.

#include <QObject>
#include <QString>

struct AppContext;

class TdmRemoteAccess : public QObject {
    Q_OBJECT
public:
    explicit TdmRemoteAccess(AppContext& context, QObject* parent = nullptr);

    bool UserLogin() const { return m_userLogin; }

private:
    AppContext& m_context;
    bool m_userLogin = false;
};
