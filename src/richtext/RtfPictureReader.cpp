/*
 * Accumulates one \pict group: the picture's kind and goal size from its control words, and its
 * data from hex digits or \bin bytes, then turns them into a LabelPicture at finish. Data beyond
 * LabelPicture::MaxEncodedBytes or stray characters mark the picture damaged, and a damaged,
 * undrawn or empty picture yields nothing. finish resets the reader, as begin does.
 */
#include "richtext/RtfPictureReader.h"

using RtfKeywords::Action;

namespace {

// The display size: the goal size scaled by the percentages.
int scaledTwips(int goal, int percent)
{
    // No goal size gives 0, which finish reads as using the picture's own size. A scale of 0 or
    // below counts as 100 percent: goal 1440 at 50 percent is 720 twips. Past MaxDisplayTwips the
    // result is one above that limit rather than the limit itself.
    if (goal <= 0)
        return 0;
    const double twips = double(goal) * (percent > 0 ? percent : 100) / 100.0;
    return twips > LabelPicture::MaxDisplayTwips ? LabelPicture::MaxDisplayTwips + 1 : qMax(1, int(twips + 0.5));
}

} // namespace

void RtfPictureReader::begin()
{
    *this = RtfPictureReader();
}

void RtfPictureReader::word(Action action, int parameter)
{
    switch (action) {
    case Action::PictureKind: m_drawn = parameter != 0; return;
    case Action::PictureGoalWidth: m_goalWidth = parameter; return;
    case Action::PictureGoalHeight: m_goalHeight = parameter; return;
    case Action::PictureScaleX: m_scaleX = parameter; return;
    case Action::PictureScaleY: m_scaleY = parameter; return;
    default: return;
    }
}

void RtfPictureReader::appendTextByte(char byte)
{
    const int value = hexValue(byte);
    if (value < 0) {
        // Spaces and tabs between digits are skipped; any other non-hex byte marks the data
        // damaged.
        if (byte != ' ' && byte != '\t')
            m_damaged = true;
        return;
    }
    if (m_pendingNibble < 0) {
        m_pendingNibble = value;
        return;
    }
    // Two digits make one byte, high nibble first: '4' then 'A' gives 0x4A.
    if (m_bytes.size() >= LabelPicture::MaxEncodedBytes)
        m_damaged = true;
    else
        m_bytes += char(m_pendingNibble * 16 + value);
    m_pendingNibble = -1;
}

void RtfPictureReader::appendBinary(const QByteArray &data)
{
    if (m_bytes.size() + data.size() > LabelPicture::MaxEncodedBytes)
        m_damaged = true;
    else
        m_bytes += data;
}

std::optional<LabelPicture> RtfPictureReader::finish()
{
    // The fields move out and the reader is reset before any early return.
    const RtfPictureReader data = std::move(*this);
    *this = RtfPictureReader();
    // An odd number of hex digits leaves a nibble pending, which also rejects the picture.
    if (!data.m_drawn || data.m_damaged || data.m_pendingNibble >= 0 || data.m_bytes.isEmpty())
        return std::nullopt;
    int width = scaledTwips(data.m_goalWidth, data.m_scaleX);
    int height = scaledTwips(data.m_goalHeight, data.m_scaleY);
    if (width == 0 && height == 0) {
        // No goal size: the picture's pixels at 96 dpi, scaled.
        const std::optional<LabelPicture> natural = LabelPicture::fromEmbeddedBytes(data.m_bytes, 0, 0);
        if (!natural)
            return std::nullopt;
        width = scaledTwips(natural->widthTwips, data.m_scaleX);
        height = scaledTwips(natural->heightTwips, data.m_scaleY);
    }
    return LabelPicture::fromEmbeddedBytes(data.m_bytes, width, height);
}

int RtfPictureReader::hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
