/*
 * Checks the configuration report. configurationReportLines turns a date, date and time patterns,
 * SystemFacts, ConfigurationPreferences, an ini path and a locale into text lines, and the helpers
 * behind it are tested on their own: colour counts, font classes, number grouping and locale
 * patterns. The SystemFacts parsers are fed system-file text directly. The last test runs the
 * dialog through ScriptedPrompts to check editing and copying with CRLF line ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "accessories/ConfigurationReport.h"
#include "accessories/SystemFacts.h"
#include "accessories/ConfigurationDialog.h"
#include "common/TestSupport.h"

namespace {

// Facts chosen to reach each formatting branch: 16 bits per pixel, 96 dpi for the small-font line,
// and memory figures past 32 bits and up to 15 digits.
SystemFacts fixedFacts()
{
    SystemFacts facts;
    facts.operatingSystem = QStringLiteral("Debian GNU/Linux 12 (bookworm), Linux 6.1.0 x86_64");
    facts.processor = QStringLiteral("Processor:  x86_64 Example CPU @ 3.00GHz");
    facts.screenWidth = 1280;
    facts.screenHeight = 1024;
    facts.bitsPerPixel = 16;
    facts.logicalDpi = 96;
    facts.memoryLoad = 37;
    facts.totalPhysical = 33554432;
    facts.availablePhysical = 2147483648ULL; // 2 GB stays positive
    facts.totalPageFile = 6000000000ULL;     // beyond 32 bits
    facts.availablePageFile = 0;
    facts.totalVirtual = 140737488355328ULL;
    facts.availableVirtual = 140737000000000ULL;
    facts.userLanguage = QStringLiteral("English");
    facts.systemLanguage = QStringLiteral("German");
    facts.userCountry = QStringLiteral("US");
    facts.systemCountry = QStringLiteral("DE");
    return facts;
}

// Fixed patterns, so the Date Format and Time Format lines do not depend on the machine's locale.
DateTimePatterns fixedPatterns()
{
    return DateTimePatterns{QStringLiteral("M/d/yy"), QStringLiteral("MMMM d, yyyy"),
                            QStringLiteral("h:mm AMPM"), QStringLiteral("h:mm:ss AMPM")};
}

// US English, whose grouping separator is a comma.
QLocale english()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

TEST(ConfigurationReport, LinesForFixedFacts)
{
    ConfigurationPreferences preferences;
    preferences.lastZoom = 80;
    preferences.defaultFontName = QStringLiteral("Times New Roman");
    preferences.defaultFontSize = 12;
    preferences.defaultFontBold = true;
    preferences.defaultFontUnderline = true;
    preferences.defaultFontColor = 255;
    preferences.showHints = false;
    // The four nudge values appear in the report as Top, Left, Vert and Horz, in this order.
    preferences.nudges = PrinterNudges{-25, 5, 0, 500};

    // The report opens with the date in the long pattern: 5 March 2026 gives March 5, 2026.
    const QStringList lines = configurationReportLines(
        QDate(2026, 3, 5), fixedPatterns(), fixedFacts(), preferences,
        QStringLiteral("/opt/quillane/QLNML.ini"), english());
    // Each label is padded to 13 characters before the tab, e.g. "Program:" plus five spaces. In
    // DeFFont the bold and underline flags show as 1 in the third and fifth fields, and colour 255
    // comes last.
    const QStringList expected = {
        QStringLiteral("March 5, 2026"),
        QString(),
        QStringLiteral("[Product]"),
        QStringLiteral("Program:     \tQuillane for Mailing Labels"),
        QStringLiteral("Version:     \t2.8b"),
        QString(),
        QStringLiteral("[Environment]"),
        QStringLiteral("Windows:     \tDebian GNU/Linux 12 (bookworm), Linux 6.1.0 x86_64"),
        QStringLiteral("CPU:         \tProcessor:  x86_64 Example CPU @ 3.00GHz"),
        QStringLiteral("Video:       \t1280 x 1024 x 65,535 colors"),
        QStringLiteral("Font:        \tSmall Fonts in use"),
        QStringLiteral("Memory Load: \t37"),
        QStringLiteral("Phys Memory: \tTotal: 33,554,432;    Available: 2,147,483,648"),
        QStringLiteral("Page File:   \tTotal: 6,000,000,000;    Available: 0"),
        QStringLiteral("Virt Memory: \tTotal: 140,737,488,355,328;    Available: 140,737,000,000,000"),
        QStringLiteral("Language:    \tUser: English;    System: German"),
        QStringLiteral("Country:     \tUser: US;    System: DE"),
        QStringLiteral("Date Format: \tShort: M/d/yy;    Long: MMMM d, yyyy"),
        QStringLiteral("Time Format: \tShort: h:mm AMPM;    Long: h:mm:ss AMPM"),
        QString(),
        QStringLiteral("[QLNML.ini]"),
        QString(),
        QStringLiteral("LastZoom:    \t80"),
        QStringLiteral("DeFFont      \tTimes New Roman,12,1,0,1,255"),
        QStringLiteral("ShowHint:   :\t0"),
        QStringLiteral("Nudges:      \tTop:-25,Left:5,Vert:0,Horz:500   {1/1000ths}"),
    };
    EXPECT_EQ(lines, expected);
}

TEST(ConfigurationReport, PreferencesBlockWithDefaults)
{
    // Default preferences: zoom 100, Arial 10 with no flags or colour, hints on and every nudge 0.
    const QStringList lines = configurationReportLines(QDate(2026, 1, 1), fixedPatterns(), fixedFacts(),
                                                       ConfigurationPreferences{},
                                                       QStringLiteral("C:\\QLN\\QLNML.ini"), english());
    // The preferences block is the last seven lines: a blank line, the heading, another blank line
    // and the four settings.
    const QStringList tail = lines.mid(lines.size() - 7);
    EXPECT_EQ(tail, QStringList({QString(), QStringLiteral("[QLNML.ini]"), QString(),
                                 QStringLiteral("LastZoom:    \t100"),
                                 QStringLiteral("DeFFont      \tArial,10,0,0,0,0"),
                                 QStringLiteral("ShowHint:   :\t1"),
                                 QStringLiteral("Nudges:      \tTop:0,Left:0,Vert:0,Horz:0   {1/1000ths}")}));
}

TEST(ConfigurationReport, ColourCountsFontClassesAndNumbers)
{
    // Bits per pixel to colour count as text. Most are 2 to the power of the bits, but 16 bits
    // gives 65,535, 32 bits gives the same 16,777,216 as 24, and 12 comes back as the number
    // itself.
    const std::pair<int, const char *> colours[] = {{1, "2"},         {4, "16"},         {8, "256"},
                                                    {15, "32,768"},   {16, "65,535"},    {24, "16,777,216"},
                                                    {32, "16,777,216"}, {12, "12"}};
    for (const auto &[bits, text] : colours)
        EXPECT_EQ(formatCount(colourCount(bits), english()), QString::fromLatin1(text)) << bits;

    // Logical dpi 96 and 120 name the two standard classes, while 144 is reported as custom.
    EXPECT_EQ(fontSizeClass(96), QStringLiteral("Small Fonts in use"));
    EXPECT_EQ(fontSizeClass(120), QStringLiteral("Large Fonts in use"));
    EXPECT_EQ(fontSizeClass(144), QStringLiteral("Custom font size in use"));

    // The locale's separator, also where the locale would leave it out.
    EXPECT_EQ(formatCount(33554432, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("33.554.432"));
    EXPECT_EQ(formatCount(33554432, QLocale::c()), QStringLiteral("33,554,432"));
    // The largest 64-bit value is formatted in full, with all twenty digits grouped.
    EXPECT_EQ(formatCount(18446744073709551615ULL, english()), QStringLiteral("18,446,744,073,709,551,615"));
}

TEST(ConfigurationReport, TimePatternsFollowTheLocaleClock)
{
    // fromLocale writes the US 12-hour clock with AMPM as the marker, while the German locale
    // yields the 24-hour hh:mm forms.
    const DateTimePatterns us = DateTimePatterns::fromLocale(english());
    EXPECT_EQ(us.shortTime, QStringLiteral("h:mm AMPM"));
    EXPECT_EQ(us.longTime, QStringLiteral("h:mm:ss AMPM"));
    EXPECT_FALSE(us.shortDate.isEmpty());
    const DateTimePatterns german = DateTimePatterns::fromLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german.shortTime, QStringLiteral("hh:mm"));
    EXPECT_EQ(german.longTime, QStringLiteral("hh:mm:ss"));
}

TEST(SystemFacts, ReadsTheSystemFiles)
{
    SystemFacts facts;
    // The figures are given in kB and stored in bytes. The load is taken from MemAvailable, not
    // MemFree: (65843000 - 16460750) / 65843000 is exactly 75 percent.
    readMemoryFigures("MemTotal:       65843000 kB\nMemFree:         1000000 kB\n"
                      "MemAvailable:   16460750 kB\nSwapTotal:       2097148 kB\nSwapFree:        2097148 kB\n",
                      facts);
    EXPECT_EQ(facts.totalPhysical, 65843000ULL * 1024);
    EXPECT_EQ(facts.availablePhysical, 16460750ULL * 1024);
    EXPECT_EQ(facts.totalPageFile, 2097148ULL * 1024);
    EXPECT_EQ(facts.availablePageFile, 2097148ULL * 1024);
    EXPECT_EQ(facts.memoryLoad, 75u);
    SystemFacts empty;
    // Lines that do not parse leave the figures at zero, the load included.
    readMemoryFigures("garbage\n:::\nMemTotal: lots\n", empty);
    EXPECT_EQ(empty.totalPhysical, 0u);
    EXPECT_EQ(empty.memoryLoad, 0u);

    // The PRETTY_NAME value, without its quotes, is followed by the system name, the release and
    // the machine.
    EXPECT_EQ(operatingSystemDescription("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
                                         QStringLiteral("Linux"), QStringLiteral("6.1.0-18-amd64"),
                                         QStringLiteral("x86_64")),
              QStringLiteral("Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64 x86_64"));
    // With no os-release text and no machine, only the system name and the release remain.
    EXPECT_EQ(operatingSystemDescription(QByteArray(), QStringLiteral("Linux"), QStringLiteral("6.1"), QString()),
              QStringLiteral("Linux 6.1"));
    // The model name follows the architecture after "Processor:  ", with its runs of spaces
    // collapsed to one.
    EXPECT_EQ(processorDescription(QStringLiteral("x86_64"),
                                   "processor\t: 0\nmodel name\t: Example   CPU @ 3.00GHz\n"),
              QStringLiteral("Processor:  x86_64 Example CPU @ 3.00GHz"));
    // Comment lines are skipped, and the LANG value is returned whole, encoding included.
    EXPECT_EQ(systemLocaleName("# comment\nLANG=de_DE.UTF-8\n"), QStringLiteral("de_DE.UTF-8"));
}

TEST(ConfigurationDialog, CopiesTheEditedReportWithCrLf)
{
    // Answers are used in order: the first drives the report dialog, and the second answers the
    // message box shown after copying.
    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    prompts.reset();
    QString copied;
    QString message;
    prompts.dialogAnswers.push_back([&](QDialog &dialog) {
        EXPECT_EQ(dialog.size(), QSize(420, 373));
        auto *memo = dialog.findChild<QPlainTextEdit *>(QStringLiteral("reportView"));
        EXPECT_NE(memo, nullptr);
        const QString report = memo->toPlainText();
        EXPECT_TRUE(report.contains(QStringLiteral("\n[QLNML.ini]\n")));
        EXPECT_TRUE(report.contains(QStringLiteral("Nudges:      \tTop:0,Left:0,Vert:0,Horz:0   {1/1000ths}")));
        // The report opens with the cursor at its start. A line is then appended at the end, so
        // the copy must include the edit.
        EXPECT_EQ(memo->textCursor().position(), 0);
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText(QStringLiteral("\nPrinter jams on the second sheet"));
        dialog.findChild<QPushButton *>(QStringLiteral("copyButton"))->click();
        copied = QApplication::clipboard()->text();
        // Copying leaves the dialog open; only Close ends it.
        EXPECT_FALSE(dialog.result() == QDialog::Accepted); // still open
        dialog.findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
        return dialog.result();
    });
    prompts.dialogAnswers.push_back([&](QDialog &box) {
        message = static_cast<QMessageBox &>(box).text();
        return int(QMessageBox::Ok);
    });
    QApplication::clipboard()->setText(QStringLiteral("before"));
    showConfigurationInformation(nullptr, ConfigurationPreferences{});

    // The report and its message box share one title, so the log holds it twice.
    EXPECT_EQ(prompts.log, QStringList({QStringLiteral("Dialog: Configuration Information"),
                                        QStringLiteral("Dialog: Configuration Information")}));
    EXPECT_EQ(message, QStringLiteral("Information copied to Windows clipboard"));
    EXPECT_TRUE(copied.endsWith(QStringLiteral("{1/1000ths}\r\nPrinter jams on the second sheet")));
    EXPECT_TRUE(copied.contains(QStringLiteral("\r\n[Product]\r\n")));
    // No newline may remain without a carriage return before it, so every line end has become
    // CRLF.
    EXPECT_FALSE(copied.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
}
