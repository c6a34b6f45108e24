#pragma once
// One VIN decoding without a window: "VINSearch" with the normalised VIN, the reply's lines read, the library's
// models of the external ids loaded, and the decoding logged. The result dialog shows what it found; the vehicle
// record form uses it without any dialog and takes the first model.

#include "platform/core/MemTable.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

struct AppContext;
class QWidget;

class VinDecoder : public QObject {
    Q_OBJECT
public:
    // Messages (an error answer, a failed call) are shown over `messageParent`.
    VinDecoder(AppContext& context, QWidget* messageParent, QObject* parent = nullptr);

    // Decodes `normalizedVin` (typed as `typedVin`). `progress` is told 50 once the decoder answered. False when
    // the caller should stop: no answer came, the answer was an error value (shown as it is), or the owner went
    // away meanwhile.
    bool decode(const QString& normalizedVin, const QString& typedVin, const std::function<void(int)>& progress = {});

    // kbmtblDataSel: the models found (closed when none).
    MemTable models;
    bool foundModels() const { return m_foundModels; }
    // The not-found label when no models were found.
    QString notFoundLabel() const { return m_label; }
    QString nowVin() const { return m_nowVin; }
    QString liYangID() const { return m_liYangID; }
    QString liyangResult() const { return m_liyangResult; }

signals:
    void changed();  // the page to show or the models changed

private:
    void loadModels();
    void log(const QString& typedVin, const QString& normalizedVin);

    AppContext& m_context;
    QPointer<QWidget> m_messageParent;
    bool m_foundModels = false;
    QString m_label;
    QString m_nowVin, m_liYangID, m_liyangResult;
};
