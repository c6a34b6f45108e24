/*
 * Decodes JPEG 2000 through a function from a separately loaded module; the signature check comes
 * first, so other data never loads it.
 */
#include "imaging/Jpeg2000.h"

#include "jpeg2000/Jpeg2000Decoder.h"
#include "platform/core/ProgramModules.h"

#include <QtDebug>

namespace imaging {

bool looksLikeJpeg2000(const QByteArray& data)
{
    return jpeg2000::looksLikeJpeg2000(data);
}

QImage decodeJpeg2000(const QByteArray& data)
{
    if (!looksLikeJpeg2000(data))
        return {};
    // OpenJPEG comes with the decoding module, loaded the first time.
    static QString error;
    // Looked up once per run; a failed lookup stays null, so each later call warns with the same
    // saved error and returns a null image.
    static const auto decode = reinterpret_cast<jpeg2000::DecodeJpeg2000>(platform::moduleFunction(
        jpeg2000::kJpeg2000ModuleName, jpeg2000::kDecodeJpeg2000Symbol, QString(), &error));
    if (!decode) {
        qWarning().noquote() << "JPEG 2000 pictures can't be read:" << error;
        return {};
    }
    QImage out;
    decode(data, &out);
    return out;
}

}  // namespace imaging
