// Damaged and foreign files through the user's own paths: each gives a clear message (or
// opens as far as it is sound), the files on disk stay as they were and the program runs
// on with the page saved before.
#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

#include "MainFormTestFixture.h"
#include "platform/Identity.h"
#include "richtext/RichText.h"
#include "richtext/RichTextEditor.h"
#include "richtext/RtfWriter.h"
#include "sheet/FilerWriter.h"
#include "sheet/LabelPageFile.h"
#include "sheet/TQLNPagePanel.h"

namespace {

// A page of the layout whose cells are written by cell(writer, k); by default the cell
// holds "Label k". At most maxCells cells are written, whatever the layout says.
QByteArray Page(const TLabelLayoutRecord &layout,
                const std::function<void(FilerWriter &, int)> &cell = nullptr, qint64 maxCells = 300)
{
    FilerWriter writer;
    LabelPageFile::WriteHeaderAndLayout(writer, layout);
    for (int k = 1; k <= qMin(layout.CellCount(), maxCells); ++k) {
        writer.WriteListBegin();
        if (cell)
            cell(writer, k);
        else
            LabelPageFile::WriteHolder(writer, RichText::FromPlainText(QStringLiteral("Label %1").arg(k)));
        writer.WriteListEnd();
    }
    return writer.Data();
}

// A holder whose text property holds these bytes.
void HolderWithData(FilerWriter &writer, const QByteArray &data)
{
    writer.WriteSignature();
    writer.WriteName(LabelPageFile::HolderClassName);
    writer.WriteName(QByteArray());
    writer.WriteName(LabelPageFile::TextPropertyName);
    writer.WriteBinary(data);
    writer.WriteListEnd();
    writer.WriteListEnd();
}

class BadInput : public MainFormTest
{
public:
    // The first layout of the table with other counts.
    TLabelLayoutRecord Layout(int across, int down) const
    {
        TLabelLayoutRecord layout = m_form->QuillanePanel->LayoutTable().Layout(1);
        layout.NumberAcross = across;
        layout.NumberDown = down;
        return layout;
    }

protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        Start();
        NewPage();
        QTest::keyClicks(m_form->WPRichText1, QStringLiteral("Keep me"));
        m_prompts.saveAnswers = {Path(QStringLiteral("GOOD.QLN"))};
        m_form->mnuSaveAsClick();
        ASSERT_FALSE(m_form->Modified);
        m_good = ReadFileBytes(Path(QStringLiteral("GOOD.QLN")));
        m_prompts.Reset();
    }

    QString Path(const QString &name) const { return m_folder->File(name); }
    QString UnableToOpen(const QString &path) const
    {
        return QStringLiteral("Inform: Unable to open ") + path
            + QStringLiteral(". Possibly \rcorrupted, possibly not a File Folder Label file");
    }

    // The program runs on: the page saved before opens as it was, and it can be edited
    // and saved again.
    void ExpectTheProgramRunsOn()
    {
        m_prompts.Reset();
        m_form->OpenQuillaneFile(Path(QStringLiteral("GOOD.QLN")));
        EXPECT_TRUE(m_prompts.log.isEmpty());
        EXPECT_TRUE(m_form->PageShown());
        EXPECT_TRUE(m_form->EditorShown());
        EXPECT_EQ(m_form->QuillanePanel->CellText(1)->PlainText(), QStringLiteral("Keep me"));
        EXPECT_EQ(ReadFileBytes(Path(QStringLiteral("GOOD.QLN"))), m_good);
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
         const QByteArray page = Page(t.Layout(3, 10));
         return page.left(page.indexOf("Label 5"));
     },
     nullptr},
    {"wrong signature in a cell",
     [](BadInput &t) {
         QByteArray page = Page(t.Layout(3, 10));
         page.replace(page.indexOf("TPF0"), 4, "TPF1");
         return page;
     },
     nullptr},
    {"a layout of 201 cells",
     [](BadInput &t) { return Page(t.Layout(3, 67)); }, nullptr},
    {"a layout of a huge number of cells",
     [](BadInput &t) { return Page(t.Layout(70000, 70000), nullptr, 3); }, nullptr},
    {"a layout with negative counts",
     [](BadInput &t) { return Page(t.Layout(-3, -10)); }, nullptr},
    {"a cell whose length runs past the end of the file",
     [](BadInput &t) {
         return Page(t.Layout(1, 2), [](FilerWriter &writer, int) {
             HolderWithData(writer, QByteArray());
         }).replace(QByteArray("\x0A\0\0\0\0", 5), QByteArray("\x0A\xFF\xFF\xFF\x7F", 5));
     },
     nullptr},
    {"a cell of garbage in place of RTF",
     [](BadInput &t) {
         return Page(t.Layout(1, 2), [](FilerWriter &writer, int k) {
             if (k == 2)
                 HolderWithData(writer, QByteArray("\x89PNG\r\n\x1A\n garbage", 17));
             else
                 LabelPageFile::WriteHolder(writer, RichText::FromPlainText(QStringLiteral("Label 1")));
         });
     },
     nullptr},
    {"a cell of damaged RTF",
     [](BadInput &t) {
         return Page(t.Layout(1, 2), [](FilerWriter &writer, int k) {
             HolderWithData(writer, k == 1 ? QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}\\pard Label 1\\par") + QByteArray(4, '\0')
                                           : QByteArray("{\\rtf1 {{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{"));
         });
     },
     u""},
    {"a cell of empty RTF",
     [](BadInput &t) {
         return Page(t.Layout(1, 2), [](FilerWriter &writer, int) { HolderWithData(writer, QByteArray()); });
     },
     u""},
    {"a cell of only the four zero bytes",
     [](BadInput &t) {
         return Page(t.Layout(1, 2), [](FilerWriter &writer, int) {
             HolderWithData(writer, QByteArray(4, '\0'));
         });
     },
     u""},
    {"deeply nested RTF in every cell",
     [](BadInput &t) {
         return Page(t.Layout(2, 2), [](FilerWriter &writer, int) {
             HolderWithData(writer, "{\\rtf1 " + QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + "}");
         });
     },
     u"deep"},
};

TEST_F(BadInput, DamagedPagesAreRefusedWithTheOpenMessageAndNothingIsLost)
{
    for (const BadPage &c : BadPages) {
        SCOPED_TRACE(c.name);
        const QString path = Path(QStringLiteral("BAD.QLN"));
        const QByteArray bytes = c.bytes(*this);
        WriteFileBytes(path, bytes);
        m_prompts.Reset();
        m_prompts.openAnswers = {path};
        m_form->Open1Click();
        if (c.opensWithCellOne == nullptr) {
            EXPECT_EQ(m_prompts.log, (QStringList{QStringLiteral("Open: Open Label Page File"), UnableToOpen(path)}));
            // The page shown before stays.
            EXPECT_TRUE(m_form->PageShown());
            EXPECT_TRUE(m_form->EditorShown());
            EXPECT_EQ(m_form->CurrentFileName, Path(QStringLiteral("GOOD.QLN")));
            EXPECT_EQ(m_form->QuillanePanel->CellText(1)->PlainText(), QStringLiteral("Keep me"));
        } else {
            EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("Open: Open Label Page File")});
            EXPECT_EQ(m_form->CurrentFileName, path);
            EXPECT_EQ(m_form->QuillanePanel->CellText(1)->PlainText(), QString::fromUtf16(c.opensWithCellOne));
        }
        EXPECT_FALSE(m_form->Modified);
        EXPECT_EQ(ReadFileBytes(path), bytes);
        ExpectTheProgramRunsOn();
    }
}

TEST_F(BadInput, APageWithoutLabelsOpensEmptyAndCanBeSavedAndPrintedFrom)
{
    // A layout file may hold a layout without labels, and New then saves such a page.
    const QString path = Path(QStringLiteral("NONE.QLN"));
    for (const auto &[across, down] : {std::pair{0, 10}, std::pair{3, 0}, std::pair{0, 0}}) {
        SCOPED_TRACE(across * 1000 + down);
        const QByteArray bytes = Page(Layout(across, down));
        WriteFileBytes(path, bytes);
        m_prompts.Reset();
        m_form->OpenQuillaneFile(path);
        EXPECT_TRUE(m_prompts.log.isEmpty());
        EXPECT_EQ(m_form->CurrentFileName, path);
        EXPECT_EQ(m_form->QuillanePanel->LabelsPerPage(), 0);
        EXPECT_FALSE(m_form->EditorShown());
        m_form->mnuSaveClick();
        EXPECT_EQ(ReadFileBytes(path), bytes);
        ExpectTheProgramRunsOn();
    }
}

TEST_F(BadInput, NamesThatCannotBeAPageFileSayTheFileIsGone)
{
    ASSERT_TRUE(QDir(m_folder->Path()).mkdir(QStringLiteral("FOLDER.QLN")));
    const QString paths[] = {
        Path(QString(296, QLatin1Char('N')) + QStringLiteral(".QLN")), // longer than a name may be
        Path(QStringLiteral("FOLDER.QLN")),                           // a folder
        Path(QStringLiteral("GOOD.QLN/INSIDE.QLN")),                  // inside a file
    };
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        m_prompts.Reset();
        m_prompts.openAnswers = {path};
        m_form->Open1Click();
        EXPECT_EQ(m_prompts.log.constLast(), QStringLiteral("Inform: File ") + path + QStringLiteral(" no longer exists"));
        ExpectTheProgramRunsOn();
    }
}

} // namespace
