#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

#include "sheet/TLabelLayoutRecord.h"

using TLabelLayoutArray = std::array<TLabelLayoutRecord, 50>;

// The table of layouts offered to the user: up to 50 entries, numbered from 1 in the
// order they were added (the layout file's order). Filled once at start-up.
class TLabelLayoutTable
{
public:
    static constexpr int Capacity = 50;

    int LayoutCount() const { return m_layoutCount; }
    // Entry 1 to LayoutCount().
    const TLabelLayoutRecord &Layout(int number) const { return m_layouts.at(number - 1); }
    // Adds a copy as the new last entry; false (nothing stored) when the table is full.
    bool AddLayout(const TLabelLayoutRecord &record);
    // The last entry whose name matches (upper case a-z comparison), if any.
    std::optional<TLabelLayoutRecord> Find(const QString &name) const;

private:
    TLabelLayoutArray m_layouts;
    int m_layoutCount = 0;
};

// The layout file: a header list of two integers, then one list per layout. Reading stops
// silently at the first malformed or cut layout list and after the 50th; a missing or
// damaged header throws QuillaneError ("Stream read error", "Invalid property value").
TLabelLayoutTable ReadLayoutFile(const QByteArray &data);
// As ReadLayoutFile; a file that cannot be opened throws "Cannot open file <path>".
TLabelLayoutTable LoadLLOFile(const QString &path);
// The layout file for these layouts, with the header integers 1 and 33.
QByteArray WriteLayoutFile(const TLabelLayoutTable &table);
