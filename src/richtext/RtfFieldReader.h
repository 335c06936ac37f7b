#pragma once

#include <QChar>
#include <QString>

#include <optional>

#include "barcode/Barcode.h"
#include "richtext/RtfKeywords.h"

// The fields of an RTF text, {\field{\*\fldinst INSTRUCTION}{\fldrslt RESULT}}, as the
// reader meets them. It gathers the instruction and decides what the field becomes: a
// barcode's instruction makes the field a barcode, which stands in place of its result
// (the picture other readers show); any other field is read as its result.
class RtfFieldReader
{
public:
    // \fldinst in the text: a new instruction starts, whatever an earlier field left is
    // dropped.
    void beginInstruction();
    // A control word inside the instruction: a symbol character, a tab or a line break is
    // part of it, other words are not. (\uN comes through append, its fallback skipped by
    // the reader.)
    void instructionWord(RtfKeywords::Action action, int parameter);
    // A character of the instruction. Control characters other than a tab are no part of
    // an instruction, as of a text; past the longest instruction read the rest is dropped.
    void append(QChar character);
    // A byte of the instruction in the code page of its font (0: Latin-1).
    void appendByte(char byte, int codePage);

    // The instruction's group closed inside the text: true when the instruction names a
    // barcode, which the field then stands for. A hidden field is never one.
    bool finishInstruction(bool hidden);
    // The barcode of the field being read, once: at its result, or when the field's group
    // closes without one.
    std::optional<Barcode> takeBarcode();

private:
    QString m_instruction;
    std::optional<Barcode> m_barcode;
};
