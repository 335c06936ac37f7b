#include "page/PageDocument.h"

#include <utility>

PageDocument::PageDocument(QObject *parent)
    : QObject(parent)
    , m_history(std::make_unique<PageHistory>(m_page))
{
    connect(m_history.get(), &PageHistory::changed, this, &PageDocument::historyChanged);
    connect(&m_page, &LabelPage::cellChanged, this, &PageDocument::pageChanged);
    connect(&m_page, &LabelPage::layoutChanged, this, &PageDocument::pageChanged);
    connect(&m_page, &LabelPage::cellsCleared, this, &PageDocument::pageChanged);
}

PageDocument::~PageDocument() = default;

void PageDocument::setFileName(const QString &path)
{
    if (path == m_fileName)
        return;
    m_fileName = path;
    Q_EMIT fileNameChanged();
}

void PageDocument::startNew(const LabelLayout &layout)
{
    layout.checkCellLimit();
    m_history->clear();
    m_page.resetAllCells();
    m_page.applyLayout(layout, false);
    setFileName(QString());
    Q_EMIT cleaned();
}

void PageDocument::open(const QString &path)
{
    // Read whole before any of it replaces the page.
    m_page.readFile(path);
    m_history->clear(); // its steps were the previous page's
    setFileName(path);
    Q_EMIT cleaned();
}

void PageDocument::save(const QString &path)
{
    m_page.writeFile(path);
    setFileName(path);
    markClean();
}

void PageDocument::recover(const QByteArray &bytes, const QString &owner)
{
    m_page.readBytes(bytes);
    // Not a step of the history: Undo cannot take the page back to its file.
    m_history->clearUnsaved();
    setFileName(owner);
}

void PageDocument::markClean()
{
    // Changes after this point are a step of their own, or the page would pass for saved.
    m_history->setClean();
    Q_EMIT cleaned();
}

void PageDocument::commitLabelText(int cell, const RichText &text, PagePlace place, bool fromEditorStep)
{
    std::vector<CellText> texts;
    texts.push_back(CellText{cell, text});
    m_page.exchangeCellTexts(texts);
    if (!m_history->isEditingLabel(cell)) {
        // The first change of this visit: the label's step begins with the text it had.
        m_history->beginLabelEdit(cell, std::move(texts.front().text), place);
    } else if (!fromEditorStep) {
        // A change after Undo in the label: what was undone there cannot come back.
        m_history->dropLabelEditTip();
    }
}

void PageDocument::replaceCellTexts(const QString &name, std::vector<CellText> texts, PagePlace before,
                                    PagePlace after)
{
    m_history->replaceCellTexts(name, std::move(texts), before, after);
}

void PageDocument::clearAllLabels(PagePlace before, PagePlace after)
{
    std::vector<CellText> texts;
    for (int cell = 1; cell <= m_page.labelsPerPage(); ++cell)
        texts.push_back(CellText{cell, m_page.emptyText()});
    m_history->replaceCellTexts(QStringLiteral("Clear All Cell Contents"), std::move(texts), before, after);
}

void PageDocument::changeLayout(const LabelLayout &layout, PagePlace before, PagePlace after)
{
    m_history->applyLayout(QStringLiteral("Change Layout"), layout, true, before, after);
}
