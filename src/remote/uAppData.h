#pragma once
// TdmApplicationData: the image lists of the user interface and the message styles of the chat views.
// It has no behaviour of its own.

#include <QObject>

struct AppContext;

class TdmApplicationData : public QObject {
    Q_OBJECT
public:
    explicit TdmApplicationData(AppContext& context, QObject* parent = nullptr);

private:
    AppContext& m_context;
};
