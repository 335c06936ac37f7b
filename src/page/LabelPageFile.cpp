#include "page/LabelPageFile.h"

#include <QSaveFile>

#include <optional>

#include "platform/QuillaneError.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "page/FilerReader.h"
#include "page/FilerWriter.h"

namespace LabelPageFile {

void writeHolder(FilerWriter &writer, const RichText &text)
{
    writer.writeSignature();
    writer.writeName(HolderClassName);
    writer.writeName(QByteArray());
    if (!text.isEmpty()) {
        writer.writeName(TextPropertyName);
        // The reader of old stopped at the closing brace of a zero-terminated buffer;
        // the four zero bytes have always been part of the stored value.
        writer.writeBinary(RtfWriter::write(text) + QByteArray(4, '\0'));
    }
    writer.writeListEnd(); // properties
    writer.writeListEnd(); // children
}

RichText readHolder(FilerReader &reader)
{
    reader.readSignature();
    reader.readName(); // class name, not checked
    reader.readName(); // component name; holders carry none that matters
    std::optional<RichText> text; // made only for an empty cell: making one costs
    while (reader.peekTag() != FilerReader::EndOfList) {
        // Holders store nothing but their text; anything else is not a page we wrote.
        if (reader.readName() != TextPropertyName)
            throw QuillaneError(FilerReader::InvalidPropertyValue);
        const QByteArray data = reader.readBinary();
        // No document at all (no bytes, or only the zeros that follow a document) is an
        // empty label rather than a damaged file.
        if (data.count('\0') != data.size())
            text = RtfReader::read(data);
    }
    reader.readListEnd();
    reader.readListEnd(); // no children
    return text ? std::move(*text) : RichText();
}

void writeHeaderAndLayout(FilerWriter &writer, const LabelLayout &layout)
{
    writer.writeListBegin();
    writer.writeInteger(1);
    writer.writeInteger(33);
    writer.writeListEnd();
    writer.writeListBegin();
    writeLayoutRecord(writer, layout);
    writer.writeListEnd();
}

QByteArray write(const LabelLayout &layout, const std::vector<const RichText *> &cells)
{
    static const RichText empty;
    FilerWriter writer;
    writeHeaderAndLayout(writer, layout);
    for (const RichText *cell : cells) {
        writer.writeListBegin();
        writeHolder(writer, cell ? *cell : empty);
        writer.writeListEnd();
    }
    return writer.data();
}

PageContents read(const QByteArray &bytes)
{
    FilerReader reader(bytes);
    reader.readListBegin();
    reader.readInteger();
    reader.readInteger();
    reader.readListEnd();

    PageContents page;
    reader.readListBegin();
    readLayoutRecord(reader, page.layout);
    reader.readListEnd();
    page.layout.checkCellLimit();

    const int count = static_cast<int>(page.layout.cellCount());
    page.cells.reserve(count);
    for (int k = 1; k <= count; ++k) {
        reader.readListBegin();
        page.cells.push_back(readHolder(reader));
        reader.readListEnd();
    }
    return page;
}

void saveBytes(const QString &path, const QByteArray &bytes)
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
