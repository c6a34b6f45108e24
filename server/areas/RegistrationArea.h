#pragma once
// Company registration before login: the registration texts a new company submits ("SubmitText") and the checks
// of the pictures it uploads for them ("Upload" without a session). Nothing here makes an account: the platform
// reviews each stored registration first.

#include "platform/core/RpcValue.h"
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

// The refusal of an upload made before login, checked before it is stored; empty when the upload may be stored.
// `kind` is the call's.
QString registrationUploadRefusal(FunctionContext& c, const QString& kind);

} // namespace server
