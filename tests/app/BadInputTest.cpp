// Damaged and foreign files through the user's own paths: each gives a clear message (or
// opens as far as it is sound), the files on disk stay as they were and the program runs
// on with the page saved before.
#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

#include "MainWindowTestFixture.h"
#include "platform/Identity.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "richtext/RtfWriter.h"
#include "page/FilerWriter.h"
#include "page/LabelPageFile.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"

namespace {

// A page of the layout whose cells are written by cell(writer, k); by default the cell
// holds "Label k". At most maxCells cells are written, whatever the layout says.
QByteArray pageFile(const LabelLayout &layout,
                const std::function<void(FilerWriter &, int)> &cell = nullptr, qint64 maxCells = 300)
{
    // Writes the header and the layout, then one list per cell. The cap keeps the 70000 x 70000
    // case to three cells, and a count below 1 writes none; e.g. layout(3, 10) writes 30 cells
    // holding "Label 1" to "Label 30".
    FilerWriter writer;
    LabelPageFile::writeHeaderAndLayout(writer, layout);
    for (int k = 1; k <= qMin(layout.cellCount(), maxCells); ++k) {
        writer.writeListBegin();
        if (cell)
            cell(writer, k);
        else
            LabelPageFile::writeHolder(writer, RichText::fromPlainText(QStringLiteral("Label %1").arg(k)));
        writer.writeListEnd();
    }
    return writer.data();
}

// A holder whose text property holds these bytes.
void holderWithData(FilerWriter &writer, const QByteArray &data)
{
    // Writes the holder record field by field, so a case can put any bytes in the text property
    // where writeHolder would put RTF.
    writer.writeSignature();
    writer.writeName(LabelPageFile::HolderClassName);
    writer.writeName(QByteArray());
    writer.writeName(LabelPageFile::TextPropertyName);
    writer.writeBinary(data);
    writer.writeListEnd();
    writer.writeListEnd();
}

class BadInput : public MainWindowWithPageTest
{
public:
    // The first layout of the table with other counts.
    LabelLayout layout(int across, int down) const
    {
        // Copies layout 1 of the loaded table and overrides only its counts, so all its other
        // measures stay as loaded.
        LabelLayout layout = m_window->layouts().layout(1);
        layout.numberAcross = across;
        layout.numberDown = down;
        return layout;
    }

protected:
    void SetUp() override
    {
        MainWindowWithPageTest::SetUp();
        // The typed text, saved as GOOD.QLN, is the page every case must find again, and its bytes
        // are kept to prove that nothing rewrites the file.
        QTest::keyClicks(m_window->editor(), QStringLiteral("Keep me"));
        m_prompts.saveAnswers = {filePath(QStringLiteral("GOOD.QLN"))};
        m_window->savePageAs();
        ASSERT_FALSE(m_window->isModified());
        m_good = readFileBytes(filePath(QStringLiteral("GOOD.QLN")));
        // The reset comes last so the save dialog appears in no test's log.
        m_prompts.reset();
    }

    QString filePath(const QString &name) const { return m_folder->file(name); }
    QString unableToOpen(const QString &path) const
    {
        return QStringLiteral("Inform: Unable to open ") + path
            + QStringLiteral(". Possibly \rcorrupted, possibly not a File Folder Label file");
    }

    // The program runs on: the page saved before opens as it was, and it can be edited
    // and saved again.
    void expectTheProgramRunsOn()
    {
        m_prompts.reset();
        // Reopening must be silent and show the saved page, the editor and the text, and the file
        // must still match SetUp's bytes exactly.
        m_window->openPageFile(filePath(QStringLiteral("GOOD.QLN")));
        EXPECT_TRUE(m_prompts.log.isEmpty());
        EXPECT_TRUE(m_window->isPageShown());
        EXPECT_TRUE(m_window->isEditorShown());
        EXPECT_EQ(m_window->page().cellText(1)->plainText(), QStringLiteral("Keep me"));
        EXPECT_EQ(readFileBytes(filePath(QStringLiteral("GOOD.QLN"))), m_good);
    }

    QByteArray m_good;
};

struct BadPage
{
    const char *name;
    std::function<QByteArray(BadInput &)> bytes;
    // Cell 1's text when the file opens; nullptr when it must be refused.
    const char16_t *opensWithCellOne;
};

const BadPage BadPages[] = {
    {"empty file", [](BadInput &) { return QByteArray(); }, nullptr},
    {"not a page at all", [](BadInput &) { return QByteArray("Dear Jane,\nthanks for the labels.\n"); }, nullptr},
    {"cut inside the fifth cell",
     [](BadInput &t) {
         // Cells 1 to 4 hold "Label 1" to "Label 4", so indexOf first finds cell 5's text, and the
         // cut ends inside cell 5 just before it.
         const QByteArray page = pageFile(t.layout(3, 10));
         return page.left(page.indexOf("Label 5"));
     },
     nullptr},
    {"wrong signature in a cell",
     [](BadInput &t) {
         QByteArray page = pageFile(t.layout(3, 10));
         // Only the first TPF0 in the file is changed.
         page.replace(page.indexOf("TPF0"), 4, "TPF1");
         return page;
     },
     nullptr},
    {"a layout of 201 cells",
     [](BadInput &t) { return pageFile(t.layout(3, 67)); }, nullptr},
    {"a layout of a huge number of cells",
     [](BadInput &t) { return pageFile(t.layout(70000, 70000), nullptr, 3); }, nullptr},
    {"a layout with negative counts",
     [](BadInput &t) { return pageFile(t.layout(-3, -10)); }, nullptr},
    {"a cell whose length runs past the end of the file",
     [](BadInput &t) {
         // The cell's data is empty. The replace rewrites the first five bytes matching the
         // pattern so that, as the case name says, the cell's length runs past the end of the
         // file.
         return pageFile(t.layout(1, 2), [](FilerWriter &writer, int) {
             holderWithData(writer, QByteArray());
         }).replace(QByteArray("\x0A\0\0\0\0", 5), QByteArray("\x0A\xFF\xFF\xFF\x7F", 5));
     },
     nullptr},
    {"a cell of garbage in place of RTF",
     [](BadInput &t) {
         return pageFile(t.layout(1, 2), [](FilerWriter &writer, int k) {
             // Only cell 2 is garbage, yet the whole file must be refused even though cell 1 is
             // sound.
             if (k == 2)
                 holderWithData(writer, QByteArray("\x89PNG\r\n\x1A\n garbage", 17));
             else
                 LabelPageFile::writeHolder(writer, RichText::fromPlainText(QStringLiteral("Label 1")));
         });
     },
     nullptr},
    {"a cell of damaged RTF",
     [](BadInput &t) {
         return pageFile(t.layout(1, 2), [](FilerWriter &writer, int k) {
             // Cell 1's RTF never closes its group and ends in four zero bytes, and cell 2 never
             // closes its groups. The page still opens, with cell 1 reading empty.
             holderWithData(writer, k == 1 ? QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}\\pard Label 1\\par") + QByteArray(4, '\0')
                                           : QByteArray("{\\rtf1 {{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{"));
         });
     },
     u""},
    {"a cell of empty RTF",
     [](BadInput &t) {
         return pageFile(t.layout(1, 2), [](FilerWriter &writer, int) { holderWithData(writer, QByteArray()); });
     },
     u""},
    {"a cell of only the four zero bytes",
     [](BadInput &t) {
         return pageFile(t.layout(1, 2), [](FilerWriter &writer, int) {
             holderWithData(writer, QByteArray(4, '\0'));
         });
     },
     u""},
    {"deeply nested RTF in every cell",
     [](BadInput &t) {
         return pageFile(t.layout(2, 2), [](FilerWriter &writer, int) {
             // 100000 nested groups on each side surround the word, and the page must open with
             // "deep" in cell 1.
             holderWithData(writer, "{\\rtf1 " + QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + "}");
         });
     },
     u"deep"},
};

TEST_F(BadInput, DamagedPagesAreRefusedWithTheOpenMessageAndNothingIsLost)
{
    for (const BadPage &c : BadPages) {
        SCOPED_TRACE(c.name);
        // Every case writes the same BAD.QLN, replacing the previous case's bytes.
        const QString path = filePath(QStringLiteral("BAD.QLN"));
        const QByteArray bytes = c.bytes(*this);
        writeFileBytes(path, bytes);
        m_prompts.reset();
        m_prompts.openAnswers = {path};
        m_window->openPage();
        // A refusal logs the open dialog and the message and keeps the earlier page, file name and
        // text. An accepted file logs only the dialog and becomes the current file.
        if (c.opensWithCellOne == nullptr) {
            EXPECT_EQ(m_prompts.log, (QStringList{QStringLiteral("Open: Open Label Page File"), unableToOpen(path)}));
            // The page shown before stays.
            EXPECT_TRUE(m_window->isPageShown());
            EXPECT_TRUE(m_window->isEditorShown());
            EXPECT_EQ(m_window->currentFileName(), filePath(QStringLiteral("GOOD.QLN")));
            EXPECT_EQ(m_window->page().cellText(1)->plainText(), QStringLiteral("Keep me"));
        } else {
            EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("Open: Open Label Page File")});
            EXPECT_EQ(m_window->currentFileName(), path);
            EXPECT_EQ(m_window->page().cellText(1)->plainText(), QString::fromUtf16(c.opensWithCellOne));
        }
        // Either way the page is unmodified and the file keeps the bytes written, so opening never
        // rewrites it.
        EXPECT_FALSE(m_window->isModified());
        EXPECT_EQ(readFileBytes(path), bytes);
        expectTheProgramRunsOn();
    }
}

TEST_F(BadInput, APageWithoutLabelsOpensEmptyAndCanBeSavedAndPrintedFrom)
{
    // A layout file may hold a layout without labels, and New then saves such a page.
    const QString path = filePath(QStringLiteral("NONE.QLN"));
    for (const auto &[across, down] : {std::pair{0, 10}, std::pair{3, 0}, std::pair{0, 0}}) {
        // The trace value is across * 1000 + down, so the three cases show as 10, 3000 and 0.
        SCOPED_TRACE(across * 1000 + down);
        const QByteArray bytes = pageFile(layout(across, down));
        writeFileBytes(path, bytes);
        m_prompts.reset();
        m_window->openPageFile(path);
        EXPECT_TRUE(m_prompts.log.isEmpty());
        EXPECT_EQ(m_window->currentFileName(), path);
        EXPECT_EQ(m_window->page().labelsPerPage(), 0);
        // With no labels there is no cell to edit, so the editor is hidden; saving then writes
        // back exactly the bytes that were read.
        EXPECT_FALSE(m_window->isEditorShown());
        m_window->savePage();
        EXPECT_EQ(readFileBytes(path), bytes);
        expectTheProgramRunsOn();
    }
}

TEST_F(BadInput, NamesThatCannotBeAPageFileSayTheFileIsGone)
{
    // A folder named like a page file gives a path that exists but is no file.
    ASSERT_TRUE(QDir(m_folder->filePath()).mkdir(QStringLiteral("FOLDER.QLN")));
    const QString paths[] = {
        filePath(QString(296, QLatin1Char('N')) + QStringLiteral(".QLN")), // longer than a name may be
        filePath(QStringLiteral("FOLDER.QLN")),                           // a folder
        filePath(QStringLiteral("GOOD.QLN/INSIDE.QLN")),                  // inside a file
    };
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        m_prompts.reset();
        m_prompts.openAnswers = {path};
        m_window->openPage();
        // The open dialog is logged first, so only the last entry is checked.
        EXPECT_EQ(m_prompts.log.constLast(), QStringLiteral("Inform: File ") + path + QStringLiteral(" no longer exists"));
        expectTheProgramRunsOn();
    }
}

} // namespace
