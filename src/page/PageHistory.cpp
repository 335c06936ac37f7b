#include "page/PageHistory.h"

#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QUndoCommand>

#include <algorithm>
#include <optional>
#include <utility>

#include "richtext/LabelPicture.h"

namespace {

// What a text held by a step costs, as measured on the heap: some 15 KB for the document
// with its first paragraph and formats, 150 bytes a further paragraph, two bytes a
// character; pictures are added once per step.
constexpr qint64 TextBytes = 15'000;
constexpr qint64 ParagraphBytes = 150;
constexpr qint64 CharacterBytes = 2;

qint64 heldBytes(const RichText &text, QSet<const char *> &pictures)
{
    qint64 bytes = TextBytes - ParagraphBytes;
    const QTextDocument &document = text.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        bytes += ParagraphBytes + qint64(block.length()) * CharacterBytes;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.objectType() != LabelPictures::ObjectType)
                continue;
            const QByteArray data = format.property(LabelPictures::BytesProperty).toByteArray();
            // Copies of a text share their pictures' bytes.
            if (!pictures.contains(data.constData())) {
                pictures.insert(data.constData());
                bytes += data.size();
            }
        }
    }
    return bytes;
}

} // namespace

// A step of the history: where the user was before and after it, and the bytes of the
// texts it holds (counted again after it changed hands with the page).
class PageHistory::Step : public QUndoCommand
{
public:
    Step(const QString &name, PagePlace before, PagePlace after)
        : QUndoCommand(name)
        , m_before(before)
        , m_after(after)
    {
    }
    PagePlace placeBefore() const { return m_before; }
    PagePlace placeAfter() const { return m_after; }
    qint64 bytes()
    {
        if (m_bytes < 0)
            m_bytes = countBytes();
        return m_bytes;
    }
    // The step is dropped: it lets go of its texts and is never undone or redone again.
    virtual void release() = 0;

protected:
    void textsChanged() { m_bytes = -1; }
    virtual qint64 countBytes() const = 0;

private:
    PagePlace m_before;
    PagePlace m_after;
    qint64 m_bytes = -1;
};

// Labels' texts replaced: undo and redo both swap the held texts with the cells'.
class PageHistory::CellTextsStep final : public PageHistory::Step
{
public:
    CellTextsStep(LabelPage &page, const QString &name, std::vector<CellText> texts, PagePlace before,
                  PagePlace after)
        : Step(name, before, after)
        , m_page(page)
        , m_texts(std::move(texts))
    {
    }
    void redo() override { exchange(); }
    void undo() override { exchange(); }
    void release() override { std::vector<CellText>().swap(m_texts); }

private:
    void exchange()
    {
        m_page.exchangeCellTexts(m_texts);
        textsChanged();
    }
    qint64 countBytes() const override
    {
        QSet<const char *> pictures;
        qint64 bytes = 0;
        for (const CellText &entry : m_texts)
            bytes += heldBytes(entry.text, pictures);
        return bytes;
    }

    LabelPage &m_page;
    std::vector<CellText> m_texts;
};

// A layout applied: undo and redo swap the held layout and texts with the page's.
class PageHistory::LayoutStep final : public PageHistory::Step
{
public:
    LayoutStep(LabelPage &page, const QString &name, const LabelLayout &layout, std::vector<RichText> cells,
               PagePlace before, PagePlace after)
        : Step(name, before, after)
        , m_page(page)
        , m_layout(layout)
        , m_cells(std::move(cells))
    {
    }
    void redo() override { exchange(); }
    void undo() override { exchange(); }
    void release() override { std::vector<RichText>().swap(m_cells); }

private:
    void exchange()
    {
        m_page.exchangeContents(m_layout, m_cells);
        textsChanged();
    }
    qint64 countBytes() const override
    {
        QSet<const char *> pictures;
        qint64 bytes = 0;
        for (const RichText &text : m_cells)
            bytes += heldBytes(text, pictures);
        return bytes;
    }

    LabelPage &m_page;
    LabelLayout m_layout;
    std::vector<RichText> m_cells;
};

// The editor's visit to a label. Pushed after the first change, which the page holds
// already; while it is open the page's text of the label follows the editor. With a kept
// tip (the editor stepped back through its own changes), undo puts the tip up for redo.
class PageHistory::LabelEditStep final : public PageHistory::Step
{
public:
    LabelEditStep(LabelPage &page, int cell, RichText before, PagePlace place)
        : Step(QStringLiteral("Edit of Label %1").arg(cell), place, place)
        , m_page(page)
        , m_cell(cell)
        , m_text(std::move(before))
    {
    }
    int cell() const { return m_cell; }
    void redo() override
    {
        if (m_pushed) {
            m_pushed = false; // the page has the change already
            return;
        }
        exchange();
    }
    void undo() override
    {
        exchange();
        if (m_tip) {
            m_text = std::move(*m_tip);
            m_tip.reset();
        }
    }
    void keepTip()
    {
        if (!m_tip) {
            if (const RichText *text = m_page.cellText(m_cell))
                m_tip = *text;
            textsChanged();
        }
    }
    void dropTip()
    {
        if (m_tip) {
            m_tip.reset();
            textsChanged();
        }
    }
    void release() override
    {
        m_text = RichText();
        m_tip.reset();
    }

private:
    void exchange()
    {
        std::vector<CellText> texts;
        texts.push_back(CellText{m_cell, std::move(m_text)});
        m_page.exchangeCellTexts(texts);
        m_text = std::move(texts.front().text);
        textsChanged();
    }
    qint64 countBytes() const override
    {
        QSet<const char *> pictures;
        return heldBytes(m_text, pictures) + (m_tip ? heldBytes(*m_tip, pictures) : 0);
    }

    LabelPage &m_page;
    int m_cell;
    RichText m_text;
    std::optional<RichText> m_tip;
    bool m_pushed = true;
};

PageHistory::PageHistory(LabelPage &page, QObject *parent, int stepLimit, qint64 byteLimit)
    : QObject(parent)
    , m_page(page)
    , m_byteLimit(byteLimit)
{
    m_stack.setUndoLimit(stepLimit);
    connect(&m_stack, &QUndoStack::indexChanged, this, &PageHistory::changed);
    connect(&m_stack, &QUndoStack::cleanChanged, this, &PageHistory::changed);
}

PageHistory::~PageHistory()
{
    // The stack empties itself as it goes: its signals must reach no one by then.
    m_stack.blockSignals(true);
    m_openEdit = nullptr;
}

PageHistory::Step *PageHistory::stepAt(int index) const
{
    // Every command on the stack is one of ours, made here and never const.
    return const_cast<Step *>(static_cast<const Step *>(m_stack.command(index)));
}

void PageHistory::push(std::unique_ptr<Step> step)
{
    endLabelEdit();
    // The steps that were undone go; the oldest go when the stack is full.
    const int expected = m_stack.index() + 1;
    m_stack.push(step.release());
    m_floor = std::max(0, m_floor - std::max(0, expected - m_stack.count()));
    keepWithinBytes();
}

void PageHistory::keepWithinBytes()
{
    const int floor = m_floor;
    qint64 total = byteCount();
    while (total > m_byteLimit && m_floor < m_stack.count() - 1) {
        Step *oldest = stepAt(m_floor);
        total -= oldest->bytes();
        oldest->release();
        ++m_floor;
    }
    if (m_floor != floor)
        Q_EMIT changed();
}

qint64 PageHistory::byteCount()
{
    qint64 total = 0;
    for (int index = m_floor; index < m_stack.count(); ++index)
        total += stepAt(index)->bytes();
    return total;
}

void PageHistory::replaceCellTexts(const QString &name, std::vector<CellText> texts, PagePlace before,
                                   PagePlace after)
{
    push(std::make_unique<CellTextsStep>(m_page, name, std::move(texts), before, after));
}

void PageHistory::applyLayout(const QString &name, const LabelLayout &layout, bool keepContents,
                              PagePlace before, PagePlace after)
{
    layout.checkCellLimit();
    std::vector<RichText> cells;
    const int count = int(layout.cellCount());
    cells.reserve(count);
    for (int k = 1; k <= count; ++k) {
        const RichText *kept = keepContents ? m_page.cellText(k) : nullptr;
        cells.push_back(kept ? *kept : m_page.emptyText());
    }
    push(std::make_unique<LayoutStep>(m_page, name, layout, std::move(cells), before, after));
}

void PageHistory::beginLabelEdit(int cell, RichText before, PagePlace place)
{
    auto step = std::make_unique<LabelEditStep>(m_page, cell, std::move(before), place);
    LabelEditStep *open = step.get();
    push(std::move(step));
    m_openEdit = open;
}

bool PageHistory::isEditingLabel(int cell) const
{
    return m_openEdit && m_openEdit->cell() == cell;
}

void PageHistory::keepLabelEditTip()
{
    if (!m_openEdit)
        return;
    m_openEdit->keepTip();
    keepWithinBytes();
}

void PageHistory::dropLabelEditTip()
{
    if (m_openEdit)
        m_openEdit->dropTip();
}

void PageHistory::endLabelEdit()
{
    if (!m_openEdit)
        return;
    m_openEdit->dropTip();
    m_openEdit = nullptr;
}

bool PageHistory::canUndo() const
{
    return m_stack.index() > m_floor;
}

bool PageHistory::canRedo() const
{
    return m_stack.canRedo();
}

QString PageHistory::undoText() const
{
    return canUndo() ? m_stack.undoText() : QString();
}

QString PageHistory::redoText() const
{
    return m_stack.redoText();
}

PagePlace PageHistory::undo()
{
    if (!canUndo())
        return {};
    // The open step is undone as a whole, with its kept tip.
    m_openEdit = nullptr;
    const PagePlace place = stepAt(m_stack.index() - 1)->placeBefore();
    m_stack.undo();
    return place;
}

PagePlace PageHistory::redo()
{
    if (!canRedo())
        return {};
    endLabelEdit();
    const PagePlace place = stepAt(m_stack.index())->placeAfter();
    m_stack.redo();
    return place;
}

void PageHistory::setClean()
{
    // Changes after the save are a step of their own, or the page would pass for saved.
    endLabelEdit();
    m_stack.setClean();
    Q_EMIT changed();
}

void PageHistory::clear()
{
    m_openEdit = nullptr;
    m_stack.clear();
    // An empty stack is left as it was by clear(), clean or not (a recovered page's).
    m_stack.setClean();
    m_floor = 0;
    Q_EMIT changed();
}

void PageHistory::clearUnsaved()
{
    m_openEdit = nullptr;
    m_stack.clear();
    m_floor = 0;
    m_stack.resetClean();
    Q_EMIT changed();
}
