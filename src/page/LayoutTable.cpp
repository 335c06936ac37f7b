/*
 * Holds up to Capacity layouts in a fixed array, numbered from 1, and reads and writes the layout
 * file as a header list followed by one list per layout. Reading fills the table in file order
 * until a layout list fails or the table is full; writing emits entries 1 to layoutCount in order.
 */
#include "page/LayoutTable.h"

#include "platform/QuillaneError.h"
#include "page/FilerReader.h"
#include "page/FilerWriter.h"

bool LayoutTable::addLayout(const LabelLayout &record)
{
    if (m_layoutCount >= Capacity)
        return false;
    m_layouts[m_layoutCount++] = record;
    return true;
}

std::optional<LabelLayout> LayoutTable::find(const QString &name) const
{
    std::optional<LabelLayout> found;
    for (int i = 0; i < m_layoutCount; ++i) {
        // The scan never stops early, so with duplicate names a later entry overwrites found and
        // is the one returned.
        if (sameLayoutName(m_layouts[i].name, name))
            found = m_layouts[i];
    }
    return found;
}

LayoutTable readLayoutFile(const QByteArray &data)
{
    FilerReader reader(data);
    // The two header integers are read and discarded; an error here is not caught and leaves the
    // function.
    reader.readListBegin();
    reader.readInteger();
    reader.readInteger();
    reader.readListEnd();

    LayoutTable table;
    // A layout list is added before its end of list is checked, so a list with extra
    // values still counts and ends the file.
    while (table.layoutCount() < LayoutTable::Capacity) {
        try {
            reader.readListBegin();
            LabelLayout scratch;
            // If reading the record throws, scratch is never added, so a cut layout leaves no
            // partial entry.
            readLayoutRecord(reader, scratch);
            table.addLayout(scratch);
            reader.readListEnd();
        } catch (const QuillaneError &) {
            break;
        }
    }
    return table;
}

LayoutTable loadLayoutFile(const QString &path)
{
    return readLayoutFile(FilerReader::readFileBytes(path));
}

QByteArray writeLayoutFile(const LayoutTable &table)
{
    FilerWriter writer;
    writer.writeListBegin();
    writer.writeInteger(1);
    writer.writeInteger(33);
    writer.writeListEnd();
    // Counts from 1 because layout() takes a 1-based number.
    for (int number = 1; number <= table.layoutCount(); ++number) {
        writer.writeListBegin();
        writeLayoutRecord(writer, table.layout(number));
        writer.writeListEnd();
    }
    return writer.data();
}
