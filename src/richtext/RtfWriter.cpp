#include "richtext/RtfWriter.h"

#include "richtext/RichText.h"

namespace RtfWriter {
QByteArray Write(const RichText &text)
{
    Q_UNUSED(text);
    return QByteArrayLiteral("{\\rtf1\\ansi\\deff0\\deftab720}");
}
}
