#pragma once
// Company registration before login: the registration texts a new company submits ("SubmitText") and the checks
// of the pictures it uploads for them ("Upload" without a session). Nothing here makes an account: the platform
// reviews each stored registration first.

#include "platform/core/RpcValue.h"
#include "server/JpegCheck.h"
#include "server/Registry.h"
#include "platform/core/Vocabulary.h"

#include <QString>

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
// (`kind` is the call's, as an id), and not from an address that has used up its uploads. Reads only; empty when
// the upload may go on.
QString registrationUploadRefusal(FunctionContext& c, const QString& kind);
// Counts an upload made before login once its bytes were checked, whether they are stored or refused (the count's
// write is the call's, and commits with it); the refusal when the address has used up its uploads meanwhile.
QString countRegistrationUpload(FunctionContext& c);

} // namespace server
