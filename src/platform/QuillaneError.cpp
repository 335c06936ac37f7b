/*
 * Keeps a UTF-8 copy so what() has lasting bytes.
 */
#include "platform/QuillaneError.h"

QuillaneError::QuillaneError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

void fail(const QString &message)
{
    throw QuillaneError(message);
}
