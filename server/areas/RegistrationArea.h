#pragma once
// Company registration before login: the registration texts a new company submits ("SubmitText") and the checks
// of the pictures it uploads for them ("Upload" without a session). Nothing here makes an account: the platform
// reviews each stored registration first.

#include "platform/core/RpcValue.h"
#include "server/JpegCheck.h"
#include "server/Registry.h"
#include "platform/core/Vocabulary.h"

#include <QString>

#include <optional>

namespace server {

// The file group of a registration's pictures and the type id of a registration text.
inline const QString& kFgRegistration = domain::codes::kindRegistration;
inline const QString& kTxRegistration = domain::codes::typeRegistration;

void registerRegistrationArea(Registry& r);

// "SubmitText" of an identified client: the registration text checked field by field and stored for review.
rpc::Value submitRegistration(FunctionContext& c);

// A registration picture is the user's own file, which the client takes once its picture reader has read it: Qt's
// reader reads at most 256 MiB of 32-bit pixels. Its sides are JPEG's own limit.
inline constexpr JpegBounds kRegistrationPictureBounds{65500, 256LL * 1024 * 1024 / 4};

// The refusal of an upload made before login, asked before its bytes are looked at: only registration pictures
// (`kind` is the call's, as an id). Empty when the upload may go on.
QString registrationUploadRefusal(FunctionContext& c, const QString& kind);

// The place of an upload made before login among its address's uploads of the window, taken before the picture is
// checked, so that a burst from one address cannot pass the check together and store more than the address may.
// An upload refused for its bytes keeps its place (the check cannot be probed at full speed); one that stored
// nothing and decided nothing (the check found no memory in time, the write failed) gives it back as it ends.
// After login there is no place to take.
class RegistrationUploadPlace {
public:
    explicit RegistrationUploadPlace(FunctionContext& c);
    ~RegistrationUploadPlace();
    RegistrationUploadPlace(const RegistrationUploadPlace&) = delete;
    RegistrationUploadPlace& operator=(const RegistrationUploadPlace&) = delete;

    // The refusal when the address has used up its uploads; empty when the upload has its place.
    QString refusal() const;
    // The upload was stored or refused: the place stays taken.
    void keep() { m_kept = true; }

private:
    FunctionContext& m_c;
    std::optional<qint64> m_window;
    bool m_spent = false;
    bool m_kept = false;
};

} // namespace server
