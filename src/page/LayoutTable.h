#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

#include "page/LabelLayout.h"

using LayoutArray = std::array<LabelLayout, 50>;

// The table of layouts offered to the user: up to 50 entries, numbered from 1 in the
// order they were added (the layout file's order). Filled once at start-up.
class LayoutTable
{
public:
    static constexpr int Capacity = 50;

    int layoutCount() const { return m_layoutCount; }
    // Entry 1 to layoutCount().
    const LabelLayout &layout(int number) const { return m_layouts.at(number - 1); }
    // Adds a copy as the new last entry; false (nothing stored) when the table is full.
    bool addLayout(const LabelLayout &record);
    // The last entry whose name matches (upper case a-z comparison), if any.
    std::optional<LabelLayout> find(const QString &name) const;

private:
    LayoutArray m_layouts;
    int m_layoutCount = 0;
};

// The layout file: a header list of two integers, then one list per layout. Reading stops
// silently at the first malformed or cut layout list and after the 50th; a missing or
// damaged header throws QuillaneError ("Stream read error", "Invalid property value").
LayoutTable readLayoutFile(const QByteArray &data);
// As readLayoutFile; a file that cannot be opened throws "Cannot open file <path>".
LayoutTable loadLayoutFile(const QString &path);
// The layout file for these layouts, with the header integers 1 and 33.
QByteArray writeLayoutFile(const LayoutTable &table);
