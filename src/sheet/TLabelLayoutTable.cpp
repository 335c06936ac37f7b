/*
 * Keeps up to 50 layouts in the order they were added and reads and writes them as a layout file:
 * a two-integer header list, then one list per layout.
 */
#include "sheet/TLabelLayoutTable.h"

#include "platform/QuillaneError.h"
#include "sheet/FilerReader.h"
#include "sheet/FilerWriter.h"

bool TLabelLayoutTable::AddLayout(const TLabelLayoutRecord &record)
{
    if (m_layoutCount >= Capacity)
        return false;
    m_layouts[m_layoutCount++] = record;
    return true;
}

std::optional<TLabelLayoutRecord> TLabelLayoutTable::Find(const QString &name) const
{
    std::optional<TLabelLayoutRecord> found;
    // The scan goes on past a match, so the last entry of that name wins.
    for (int i = 0; i < m_layoutCount; ++i) {
        if (SameLayoutName(m_layouts[i].LayoutName, name))
            found = m_layouts[i];
    }
    return found;
}

TLabelLayoutTable ReadLayoutFile(const QByteArray &data)
{
    FilerReader reader(data);
    // The header's errors are not caught, so a bad header throws out of ReadLayoutFile.
    reader.ReadListBegin();
    reader.ReadInteger();
    reader.ReadInteger();
    reader.ReadListEnd();

    TLabelLayoutTable table;
    // A layout list is added before its end of list is checked, so a list with extra
    // values still counts and ends the file.
    while (table.LayoutCount() < TLabelLayoutTable::Capacity) {
        try {
            reader.ReadListBegin();
            TLabelLayoutRecord scratch;
            ReadLayoutRecord(reader, scratch);
            table.AddLayout(scratch);
            reader.ReadListEnd();
        } catch (const QuillaneError &) {
            // A record cut inside ReadLayoutRecord is never added; the layouts read before it are
            // kept.
            break;
        }
    }
    return table;
}

TLabelLayoutTable LoadLLOFile(const QString &path)
{
    return ReadLayoutFile(FilerReader::ReadFileBytes(path));
}

QByteArray WriteLayoutFile(const TLabelLayoutTable &table)
{
    FilerWriter writer;
    writer.WriteListBegin();
    writer.WriteInteger(1);
    writer.WriteInteger(33);
    writer.WriteListEnd();
    // Numbers start at 1 because Layout(number) indexes number - 1.
    for (int number = 1; number <= table.LayoutCount(); ++number) {
        writer.WriteListBegin();
        WriteLayoutRecord(writer, table.Layout(number));
        writer.WriteListEnd();
    }
    return writer.Data();
}
