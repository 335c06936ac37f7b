/*
 * Collects a field instruction from control words, characters and code-page bytes, then hands the
 * finished text to BarcodeField::parse; the barcode it yields is held until takeBarcode collects
 * it once. beginInstruction and takeBarcode both clear what the previous field left.
 */
#include "richtext/RtfFieldReader.h"

#include <QByteArray>

#include "richtext/BarcodeField.h"
#include "richtext/CharsetCodec.h"

using RtfKeywords::Action;

void RtfFieldReader::beginInstruction()
{
    m_instruction.clear();
    m_barcode.reset();
}

void RtfFieldReader::instructionWord(Action action, int parameter)
{
    switch (action) {
    // The parameter is taken as a single UTF-16 code unit.
    case Action::Character: append(QChar(char16_t(parameter))); return;
    case Action::Tab: append(QLatin1Char('\t')); return;
    case Action::Line: append(QChar::LineSeparator); return;
    default: return;
    }
}

void RtfFieldReader::append(QChar character)
{
    if ((character.unicode() < 0x20 && character != QLatin1Char('\t')) || character.unicode() == 0x7F)
        return;
    if (m_instruction.size() <= BarcodeField::MaxInstructionLength)
        m_instruction += character;
}

void RtfFieldReader::appendByte(char byte, int codePage)
{
    const QByteArray single(1, byte);
    const QString decoded = codePage == 0 ? QString::fromLatin1(single) : CharsetCodec::decode(single, codePage);
    for (const QChar c : decoded)
        append(c);
}

bool RtfFieldReader::finishInstruction(bool hidden)
{
    m_barcode = BarcodeField::parse(m_instruction);
    m_instruction.clear();
    // Parsing happens even for a hidden field; its result is then dropped, so takeBarcode gives
    // nothing.
    if (hidden)
        m_barcode.reset();
    return m_barcode.has_value();
}

std::optional<Barcode> RtfFieldReader::takeBarcode()
{
    std::optional<Barcode> barcode = std::move(m_barcode);
    m_barcode.reset();
    return barcode;
}
