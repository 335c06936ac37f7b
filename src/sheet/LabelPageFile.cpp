#include "sheet/LabelPageFile.h"

#include <QSaveFile>

#include <optional>

#include "platform/QuillaneError.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "sheet/FilerReader.h"
#include "sheet/FilerWriter.h"

namespace LabelPageFile {

void WriteHolder(FilerWriter &writer, const RichText &text)
{
    writer.WriteSignature();
    writer.WriteName(HolderClassName);
    writer.WriteName(QByteArray());
    if (!text.IsEmpty()) {
        writer.WriteName(TextPropertyName);
        // The reader of old stopped at the closing brace of a zero-terminated buffer;
        // the four zero bytes have always been part of the stored value.
        writer.WriteBinary(RtfWriter::Write(text) + QByteArray(4, '\0'));
    }
    writer.WriteListEnd(); // properties
    writer.WriteListEnd(); // children
}

RichText ReadHolder(FilerReader &reader)
{
    reader.ReadSignature();
    reader.ReadName(); // class name, not checked
    reader.ReadName(); // component name; holders carry none that matters
    std::optional<RichText> text; // made only for an empty cell: making one costs
    while (reader.PeekTag() != FilerReader::EndOfList) {
        // Holders store nothing but their text; anything else is not a page we wrote.
        if (reader.ReadName() != TextPropertyName)
            throw QuillaneError(FilerReader::InvalidPropertyValue);
        const QByteArray data = reader.ReadBinary();
        // No document at all (no bytes, or only the zeros that follow a document) is an
        // empty label rather than a damaged file.
        if (data.count('\0') != data.size())
            text = RtfReader::Read(data);
    }
    reader.ReadListEnd();
    reader.ReadListEnd(); // no children
    return text ? std::move(*text) : RichText();
}

void WriteHeaderAndLayout(FilerWriter &writer, const TLabelLayoutRecord &layout)
{
    writer.WriteListBegin();
    writer.WriteInteger(1);
    writer.WriteInteger(33);
    writer.WriteListEnd();
    writer.WriteListBegin();
    WriteLayoutRecord(writer, layout);
    writer.WriteListEnd();
}

QByteArray Write(const TLabelLayoutRecord &layout, const std::vector<const RichText *> &cells)
{
    static const RichText empty;
    FilerWriter writer;
    WriteHeaderAndLayout(writer, layout);
    for (const RichText *cell : cells) {
        writer.WriteListBegin();
        WriteHolder(writer, cell ? *cell : empty);
        writer.WriteListEnd();
    }
    return writer.Data();
}

LabelPage Read(const QByteArray &bytes)
{
    FilerReader reader(bytes);
    reader.ReadListBegin();
    reader.ReadInteger();
    reader.ReadInteger();
    reader.ReadListEnd();

    LabelPage page;
    reader.ReadListBegin();
    ReadLayoutRecord(reader, page.layout);
    reader.ReadListEnd();
    page.layout.CheckFitsOnPanel();

    const int count = static_cast<int>(page.layout.CellCount());
    page.cells.reserve(count);
    for (int k = 1; k <= count; ++k) {
        reader.ReadListBegin();
        page.cells.push_back(ReadHolder(reader));
        reader.ReadListEnd();
    }
    return page;
}

void SaveBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that a full disk fails the write itself: a buffered file is written
    // out only by commit()'s flush, whose failure QSaveFile does not count, and a cut
    // file would replace the previous one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()
        || !file.commit())
        throw QuillaneError(QStringLiteral("Cannot create file ") + path);
}

} // namespace LabelPageFile
