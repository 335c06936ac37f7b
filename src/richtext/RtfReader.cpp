#include "richtext/RtfReader.h"

#include "platform/QuillaneError.h"

namespace RtfReader {
RichText Read(const QByteArray &bytes)
{
    if (!bytes.startsWith("{\\rtf"))
        throw QuillaneError(QStringLiteral("The text is not in Rich Text Format."));
    return RichText();
}
}
