/*
 * Keeps the page's layout and up to 200 rich-text holders indexed 1 to MaxCells, of which the
 * first m_labelsPerPage are shown. Holders are made on demand. applyLayout with contents kept and
 * exchangeContents move texts into existing holders by copy or swap and leave the holders in
 * place, so pointers from cellText stay valid across these calls. readBytes, and applyLayout
 * without kept contents, destroy the shown holders. Layout changes and reads emit layoutChanged,
 * single-cell edits cellChanged, and clears cellsCleared.
 */
#include "page/LabelPage.h"

#include <algorithm>
#include <utility>

#include "platform/QuillaneError.h"
#include "richtext/RichText.h"
#include "page/FilerReader.h"
#include "page/LabelPageFile.h"
#include "page/LayoutTable.h"

LabelPage::LabelPage(QObject *parent)
    : QObject(parent)
    , m_emptyText(std::make_unique<RichText>())
{
}

LabelPage::~LabelPage() = default;

void LabelPage::applyLayout(const LabelLayout &layout, bool keepContents)
{
    // Checked before anything changes, so a refused layout throws with the page untouched.
    layout.checkCellLimit();

    const int oldCount = m_labelsPerPage;
    if (!keepContents) {
        // The shown holders are destroyed here and remade empty by the loop below, so any earlier
        // pointer to them becomes invalid.
        for (int k = 1; k <= oldCount; ++k)
            m_cells[k].reset();
    }
    m_layout = layout;
    m_labelsPerPage = static_cast<int>(m_layout.cellCount());
    // When the page shrinks, cells above the new count are emptied so they start empty if it grows
    // again. The loop runs to MaxCells because any slot may hold a holder: going from 30 to 10
    // clears slots 11 to 200.
    if (keepContents && m_labelsPerPage < oldCount) {
        for (int k = m_labelsPerPage + 1; k <= MaxCells; ++k) {
            try {
                clearCell(k);
            } catch (const std::exception &) {
                // one cell's failure does not stop the others
            }
        }
    }
    // Only slots without a holder get a new one; existing holders keep their text and address.
    for (int k = 1; k <= m_labelsPerPage; ++k) {
        if (!m_cells[k])
            m_cells[k] = std::make_unique<RichText>();
    }
    Q_EMIT layoutChanged();
}

void LabelPage::applyLayoutNamed(const LayoutTable &table, const QString &name, bool keepContents)
{
    // An unknown name reapplies a copy of the current layout, so with keepContents false every
    // cell is still emptied.
    applyLayout(table.find(name).value_or(m_layout), keepContents);
}

RichText *LabelPage::cellText(int k)
{
    // Slots above labelsPerPage may still have holders, but they are not handed out.
    return k >= 1 && k <= m_labelsPerPage ? m_cells[k].get() : nullptr;
}

const RichText *LabelPage::cellText(int k) const
{
    return k >= 1 && k <= m_labelsPerPage ? m_cells[k].get() : nullptr;
}

void LabelPage::setCellText(int k, const RichText &text)
{
    if (RichText *cell = cellText(k)) {
        *cell = text;
        Q_EMIT cellChanged(k);
    }
}

void LabelPage::clearCell(int k)
{
    // Copies the empty text into the existing holder instead of replacing it; a slot without a
    // holder is skipped. k is not range-checked, so callers pass 1 to MaxCells.
    if (m_cells[k])
        *m_cells[k] = *m_emptyText;
}

void LabelPage::resetCellsFrom(int k)
{
    // A k of zero or below starts at cell 1, so slot 0 is never touched.
    for (int cell = std::max(k, 1); cell <= MaxCells; ++cell) {
        try {
            clearCell(cell);
        } catch (const std::exception &) {
            // one cell's failure does not stop the others
        }
    }
    Q_EMIT cellsCleared();
}

void LabelPage::resetAllCells()
{
    for (int k = 1; k <= m_labelsPerPage; ++k) {
        try {
            clearCell(k);
        } catch (const std::exception &) {
            // one cell's failure does not stop the others
        }
    }
    Q_EMIT cellsCleared();
}

void LabelPage::exchangeCellTexts(std::vector<CellText> &texts)
{
    for (CellText &entry : texts) {
        if (RichText *cell = cellText(entry.cell)) {
            // A swap, so neither text is copied; an entry whose cell number is outside 1 to
            // labelsPerPage is skipped.
            std::swap(*cell, entry.text);
            Q_EMIT cellChanged(entry.cell);
        }
    }
}

void LabelPage::exchangeContents(LabelLayout &layout, std::vector<RichText> &cells)
{
    layout.checkCellLimit();
    // Both checks come before any change, so a refusal leaves the page and both arguments as they
    // were.
    if (qint64(cells.size()) != layout.cellCount())
        throw QuillaneError(QStringLiteral("The layout %1 has %2 labels, not %3.")
                                .arg(layout.name)
                                .arg(layout.cellCount())
                                .arg(cells.size()));
    const int oldCount = m_labelsPerPage;
    const int newCount = int(cells.size());
    // The holders stay where they are (the editor may point at one): only their texts move.
    for (int k = 1; k <= newCount; ++k) {
        if (!m_cells[k])
            m_cells[k] = std::make_unique<RichText>();
        // cells[k - 1] receives holder k's old text; for k above oldCount that is a hidden
        // holder's text.
        std::swap(*m_cells[k], cells[k - 1]);
    }
    // Entries past the old count now hold the empty texts of holders the page did not show.
    cells.erase(cells.begin() + std::min(oldCount, newCount), cells.end());
    for (int k = newCount + 1; k <= oldCount; ++k)
        cells.push_back(std::exchange(*m_cells[k], RichText()));
    // Swapped, so the caller gets the previous layout back.
    std::swap(m_layout, layout);
    m_labelsPerPage = newCount;
    Q_EMIT layoutChanged();
}

QByteArray LabelPage::writeBytes() const
{
    // Every shown slot has a holder, so no entry passed here is null.
    std::vector<const RichText *> cells;
    for (int k = 1; k <= m_labelsPerPage; ++k)
        cells.push_back(m_cells[k].get());
    return LabelPageFile::write(m_layout, cells);
}

void LabelPage::readBytes(const QByteArray &bytes)
{
    // The whole page is parsed into a separate PageContents before anything changes, so a throw
    // leaves the page as it was.
    PageContents page = LabelPageFile::read(bytes);
    for (int k = 1; k <= m_labelsPerPage; ++k)
        m_cells[k].reset();
    m_layout = page.layout;
    // LabelPageFile::read returns exactly the layout's cell count of texts, after checking it
    // against MaxCells, so the count fits the slots.
    m_labelsPerPage = static_cast<int>(page.cells.size());
    for (int k = 1; k <= m_labelsPerPage; ++k)
        m_cells[k] = std::make_unique<RichText>(std::move(page.cells[k - 1]));
    Q_EMIT layoutChanged();
}

void LabelPage::writeFile(const QString &path) const
{
    LabelPageFile::saveBytes(path, writeBytes());
}

void LabelPage::readFile(const QString &path)
{
    readBytes(FilerReader::readFileBytes(path));
}
