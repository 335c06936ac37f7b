/*
 * Builds the label pages, the picture and the printer set-up that the benchmarks use. address(n)
 * chooses lines from the fixed word lists by n, and fromLines turns them into RichText through a
 * text cursor, one block per line. pageBytes writes one address per cell of a layout as page file
 * bytes, and loadPage passes those bytes to a page's reader. The two shipped layouts are looked up
 * once in the layout file and kept in function statics, while the 200-label layout is built by
 * hand.
 */
#include "BenchPages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <array>
#include <memory>
#include <stdexcept>

#include "richtext/LabelPicture.h"
#include "page/LabelPageFile.h"
#include "page/LayoutTable.h"
#include "page/LabelPage.h"

namespace {

// Indexed by face % 3, so callers may pass face numbers up to 4: address uses face + 1 and face +
// 2, and for face 2, face + 2 is 4, which wraps to index 1.
const std::array<const char *, 3> Faces = {"Liberation Sans", "Liberation Serif", "Liberation Mono"};

const std::array<const char *, 12> Names = {
    "Mr. Jonathan Appleseed", "Ms. Maria Gonzalez", "Dr. Wei Zhang",      "Mrs. Olivia Brown",
    "Mr. Ahmed Khan",         "Ms. Emily O'Connor", "Prof. Lars Nilsson", "Mr. Kofi Mensah",
    "Ms. Hannah Schmidt",     "Mr. Luca Rossi",     "Mrs. Priya Patel",   "Mr. Tom Nguyen"};
const std::array<const char *, 8> Companies = {
    "Appleseed Orchards Ltd.", "Blue Harbor Supply", "Northwind Traders", "Cedar & Pine Books",
    "Summit Dental Group",     "Riverbend Farms",    "Oakridge Library",  "Keystone Printing"};
const std::array<const char *, 10> Streets = {
    "1234 Long Boulevard",  "88 Elm Street",     "4017 Lakeview Drive", "22 Maple Court",
    "905 Harbor Way",       "310 Pine Avenue",   "7 Orchard Lane",      "1500 Market St.",
    "64 Willow Road",       "2718 Euler Blvd."};
const std::array<const char *, 5> Suites = {"Suite 560", "Apt. 4B", "Unit 12", "Floor 3", "PO Box 77"};
const std::array<const char *, 9> Cities = {
    "Springfield, IL 62704", "Portland, OR 97205", "Austin, TX 78701",   "Madison, WI 53703",
    "Boulder, CO 80302",     "Savannah, GA 31401", "Burlington, VT 05401", "Tucson, AZ 85701",
    "Duluth, MN 55802"};

QTextCharFormat makeCharFormat(RichText &text, int face, int size, int styles)
{
    // The font number comes from the text's own font table by name, so each RichText gets the
    // numbers of its own fonts.
    const int font = text.fontNumberForName(QString::fromLatin1(Faces[std::size_t(face % 3)]));
    return text.charFormat(CharAttributes{font, 0, 0, styles, size});
}

// One paragraph of an address: the text, a face index into Faces, a point size, CharAttributes
// style bits, and whether the block is centred.
struct Line
{
    QString text;
    int face;
    int size;
    int styles;
    bool centred = false;
};

RichText fromLines(const std::vector<Line> &lines)
{
    RichText text;
    QTextCursor cursor(&text.document());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        const QTextCharFormat format = makeCharFormat(text, line.face, line.size, line.styles);
        QTextBlockFormat block;
        if (line.centred)
            block.setAlignment(Qt::AlignHCenter);
        // A new document already holds one empty block, so the first line reformats that block;
        // inserting one would leave an empty first paragraph.
        if (i == 0) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(format);
        } else {
            cursor.insertBlock(block, format);
        }
        // Inserting with the format gives the characters that format, not only the block's
        // default.
        cursor.insertText(line.text, format);
    }
    return text;
}

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

namespace BenchPages {

QString shippedLayoutFile()
{
    return QStringLiteral(QUILLANE_LAYOUT_FILE);
}

LabelLayout thirtyLabelLayout()
{
    // A function static is initialised once, so the file is read at most once per run. The first
    // layout in table order (numbered from 1) with 30 cells, 3 across and an 8500 x 11000 page
    // wins. If none matches, the lambda throws and the static stays uninitialised.
    static const LabelLayout layout = [] {
        const LayoutTable table = loadLayoutFile(shippedLayoutFile());
        for (int n = 1; n <= table.layoutCount(); ++n) {
            const LabelLayout &l = table.layout(n);
            if (l.cellCount() == 30 && l.numberAcross == 3 && l.pageWidth == 8500 && l.pageHeight == 11000)
                return l;
        }
        throw std::runtime_error("the layout file holds no 3 x 10 US Letter sheet");
    }();
    return layout;
}

LabelLayout twentyLabelLayout()
{
    // Like thirtyLabelLayout, but it also requires labelWidth 4000, which selects the 4-inch-wide
    // 2-across sheet.
    static const LabelLayout layout = [] {
        const LayoutTable table = loadLayoutFile(shippedLayoutFile());
        for (int n = 1; n <= table.layoutCount(); ++n) {
            const LabelLayout &l = table.layout(n);
            if (l.cellCount() == 20 && l.numberAcross == 2 && l.labelWidth == 4000 && l.pageWidth == 8500
                && l.pageHeight == 11000)
                return l;
        }
        throw std::runtime_error("the layout file holds no 2 x 10 US Letter sheet of 4-inch labels");
    }();
    return layout;
}

// The numbers fit the page: across, 125 + 9 x 825 + 800 = 8350 is at most 8500, and down, 500 + 19
// x 500 + 500 = 10500 is at most 11000. The text area is inset 40 from each edge of the 800 x 500
// label.
LabelLayout twoHundredLabelLayout()
{
    LabelLayout l;
    l.name = QStringLiteral("Mini 1/2\" x 4/5\", 200/sheet");
    l.labelWidth = 800;
    l.labelHeight = 500;
    l.horizontalPitch = 825;
    l.verticalPitch = 500;
    l.leftMargin = 125;
    l.topMargin = 500;
    l.paperSize = 0;
    l.pageWidth = 8500;
    l.pageHeight = 11000;
    l.textTop = 40;
    l.textLeft = 40;
    l.textBottom = 460;
    l.textRight = 760;
    l.numberAcross = 10;
    l.numberDown = 20;
    return l;
}

LabelLayout layoutFor(int labels)
{
    // Any count other than 200, not only 30, gets the 30-label sheet.
    return labels == 200 ? twoHundredLabelLayout() : thirtyLabelLayout();
}

RichText address(int n)
{
    // Each list is indexed by (n x 7 + salt) modulo its size. For n = 2, Names gets (14 + 0) % 12
    // = 2 and Cities gets (14 + 2) % 9 = 7.
    const auto pick = [n](const auto &list, int salt) { return latin(list[std::size_t((n * 7 + salt) % int(list.size()))]); };
    // n % 3 of 0 gives name, street and city; 1 adds the company; 2 adds the company and the
    // suite.
    const int lines = 3 + n % 3;
    const int face = n % 3;
    // Five lines stay small enough to fit a 1" label.
    const int nameSize = 10 + (n / 3) % 3;
    // The name is 10 to 12 points. Five-line addresses keep the body at 8 or 9 points, and the
    // others use 8 to 10. For example, n = 5 has five lines, a body of 8 + 2 % 2 = 8 and a name of
    // 10 + 1 % 3 = 11.
    const int bodySize = lines == 5 ? 8 + (n / 2) % 2 : 8 + (n / 2) % 3;
    std::vector<Line> text;
    text.push_back({pick(Names, 0), face + 1, nameSize, CharAttributes::Bold});
    if (lines >= 4)
        text.push_back({pick(Companies, 3), face + 2, bodySize, CharAttributes::Italic});
    text.push_back({pick(Streets, 5), face, bodySize, 0});
    if (lines == 5)
        text.push_back({pick(Suites, 1), (face + 2) % 3, bodySize, 0});
    // The city is bold italic when n % 4 is 0 and centred when n % 5 is 0, so n = 0 gets both.
    text.push_back({pick(Cities, 2), face, bodySize, n % 4 == 0 ? CharAttributes::Bold | CharAttributes::Italic : 0,
                    n % 5 == 0});
    return fromLines(text);
}

RichText fiveLineAddress()
{
    // The text is fixed, so the accept and refuse benchmarks see the same label on every run.
    return fromLines({
        {QStringLiteral("Mr. Jonathan Appleseed"), 1, 11, CharAttributes::Bold},
        {QStringLiteral("Appleseed Orchards Ltd."), 0, 9, CharAttributes::Italic},
        {QStringLiteral("1234 Long Boulevard"), 0, 9, 0},
        {QStringLiteral("Suite 560"), 2, 9, 0},
        {QStringLiteral("Springfield, IL 62704"), 0, 9, 0, true},
    });
}

QByteArray pageBytes(const LabelLayout &layout)
{
    std::vector<RichText> cells;
    // Here cells are counted from 0: address(k) fills the k-th cell.
    for (int k = 0; k < int(layout.cellCount()); ++k)
        cells.push_back(address(k));
    // Pointers are taken only after cells is complete, because further push_back calls could
    // reallocate and move the RichTexts.
    std::vector<const RichText *> pointers;
    for (const RichText &cell : cells)
        pointers.push_back(&cell);
    return LabelPageFile::write(layout, pointers);
}

void loadPage(LabelPage &page, const LabelLayout &layout)
{
    page.readBytes(pageBytes(layout));
}

QString scratchFolder()
{
    // The static unique_ptr keeps the temporary folder until static destruction at exit, when
    // QTemporaryDir removes it. The trailing slash lets callers append a file name directly.
    static const std::unique_ptr<QTemporaryDir> folder = std::make_unique<QTemporaryDir>();
    return folder->path() + QLatin1Char('/');
}

LabelPicture logo()
{
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter is scoped so that it ends before the image is saved, and the PNG holds the
        // finished drawing.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 600, 300);
        gradient.setColorAt(0, QColor(20, 60, 160));
        gradient.setColorAt(1, QColor(220, 120, 20));
        painter.setBrush(gradient);
        painter.drawEllipse(10, 10, 280, 280);
        for (int x = 320; x < 590; x += 9)
            painter.drawLine(x, 20, x + 5, 280);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return LabelPicture{bytes, LabelPicture::Encoding::Png, image.size(), 720, 360};
}

void setUpPdfPrinter(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(600);
    // With zero margins and the Letter size, the printable area is the whole sheet at 600 dpi.
    printer.setPageMargins(QMarginsF(), QPageLayout::Inch);
    printer.setPageSize(QPageSize(QPageSize::Letter));
}

} // namespace BenchPages
