/*
 * Runs one decoding as a chain of steps: vinSearch, then readReply, then either the not-found
 * label or loadModels, then log. Each remote step runs inside forms::survives, and a false from it
 * ends decode at once. The getters read state that is set along this path, and changed is emitted
 * whenever the label or the models change.
 */
#include "forms/vin/VinDecoder.h"

#include "forms/Dialogs.h"
#include "forms/vin/VehicleCalls.h"
#include "forms/vin/VinRules.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QWidget>

VinDecoder::VinDecoder(AppContext& context, QWidget* messageParent, QObject* parent)
    : QObject(parent), m_context(context), m_messageParent(messageParent), m_label(vin::notFoundText())
{
    SetupMemTable(models);
}

bool VinDecoder::decode(const QString& normalizedVin, const QString& typedVin, const std::function<void(int)>& progress)
{
    std::optional<rpc::Value> reply;
    if (!forms::survives(this, [&] { reply = vehiclecalls::vinSearch(m_context, normalizedVin); }))
        return false;
    // These are set before the reply is checked, so a decoding that gets no reply still leaves the
    // new VIN and an empty id list.
    m_nowVin = normalizedVin;
    m_liYangID.clear();
    if (progress)
        progress(50);
    // No answer at all (no session, every attempt failed): nothing is found and nothing logged.
    if (!reply)
        return false;
    // An error value is shown to the user and is not logged.
    if (reply->isError()) {
        m_context.services().messageDlg(reply->errorText(), ui::Icon::None, ui::Ok, m_messageParent);
        return false;
    }
    const rpc::Record record = reply->record();
    const vin::DecodedReply decoded = vin::readReply(record.boolean(u"Result"), record.text(u"VINList"));
    m_liyangResult = decoded.liyangResult;
    // readReply gave no ids (Result was false, or the reply had zero lines or one line), so no
    // models are loaded and the reply's own label is kept.
    if (decoded.ids.isEmpty()) {
        m_foundModels = false;
        m_label = decoded.notFoundLabel;
        emit changed();
    } else {
        m_liYangID = decoded.liYangID;
        if (!forms::survives(this, [this] { loadModels(); }))
            return false;
    }
    // The log waits for its answer too.
    return forms::survives(this, [&] { log(typedVin, normalizedVin); });
}

// A failed load leaves the page, the models and the label as they were; the decoding is logged all the same.
void VinDecoder::loadModels()
{
    const auto reply = remote::callForForm(m_messageParent.data(), m_context, QStringLiteral("GetCarType"),
                                         vin::modelsParams(m_liYangID));
    if (!reply)
        return;
    const rpc::Table found = reply->dataset(0);
    // An empty dataset closes the table and replaces the decoder's label with the library label.
    if (!found.rows.isEmpty()) {
        RtcDataSetToMemTable(found, models);
        models.first();
        m_foundModels = true;
    } else {
        models.close();
        m_foundModels = false;
        m_label = vin::libraryUnknownText();
    }
    emit changed();
}

void VinDecoder::log(const QString& typedVin, const QString& normalizedVin)
{
    // SResult carries the label only when no models were found; a decoding that found models logs
    // it empty.
    remote::callForForm(m_messageParent.data(), m_context, QStringLiteral("GetCarOwner"),
                      vin::logParams(typedVin, normalizedVin, m_liyangResult, m_foundModels ? QString() : m_label,
                                     m_liYangID));
}
