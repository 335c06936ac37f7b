#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "accessories/ConfigurationReport.h"
#include "accessories/SystemFacts.h"
#include "accessories/TConfigurationInfo.h"
#include "common/TestSupport.h"

namespace {

SystemFacts FixedFacts()
{
    SystemFacts facts;
    facts.OperatingSystem = QStringLiteral("Debian GNU/Linux 12 (bookworm), Linux 6.1.0 x86_64");
    facts.Processor = QStringLiteral("Processor:  x86_64 Example CPU @ 3.00GHz");
    facts.ScreenWidth = 1280;
    facts.ScreenHeight = 1024;
    facts.BitsPerPixel = 16;
    facts.LogicalDpi = 96;
    facts.MemoryLoad = 37;
    facts.TotalPhysical = 33554432;
    facts.AvailablePhysical = 2147483648ULL; // 2 GB stays positive
    facts.TotalPageFile = 6000000000ULL;     // beyond 32 bits
    facts.AvailablePageFile = 0;
    facts.TotalVirtual = 140737488355328ULL;
    facts.AvailableVirtual = 140737000000000ULL;
    facts.UserLanguage = QStringLiteral("English");
    facts.SystemLanguage = QStringLiteral("German");
    facts.UserCountry = QStringLiteral("US");
    facts.SystemCountry = QStringLiteral("DE");
    return facts;
}

DateTimePatterns FixedPatterns()
{
    return DateTimePatterns{QStringLiteral("M/d/yy"), QStringLiteral("MMMM d, yyyy"),
                            QStringLiteral("h:mm AMPM"), QStringLiteral("h:mm:ss AMPM")};
}

QLocale English()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

TEST(ConfigurationReport, LinesForFixedFacts)
{
    ConfigurationPreferences preferences;
    preferences.LastZoom = 80;
    preferences.DefaultFontName = QStringLiteral("Times New Roman");
    preferences.DefaultFontSize = 12;
    preferences.DefaultFontBold = true;
    preferences.DefaultFontUnderline = true;
    preferences.DefaultFontColor = 255;
    preferences.ShowHints = false;
    preferences.Nudges = PrinterNudges{-25, 5, 0, 500};

    const QStringList lines = ConfigurationReportLines(
        QDate(2026, 3, 5), FixedPatterns(), FixedFacts(), preferences,
        QStringLiteral("/opt/quillane/QLNML.ini"), English());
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
    const QStringList lines = ConfigurationReportLines(QDate(2026, 1, 1), FixedPatterns(), FixedFacts(),
                                                       ConfigurationPreferences{},
                                                       QStringLiteral("C:\\QLN\\QLNML.ini"), English());
    const QStringList tail = lines.mid(lines.size() - 7);
    EXPECT_EQ(tail, QStringList({QString(), QStringLiteral("[QLNML.ini]"), QString(),
                                 QStringLiteral("LastZoom:    \t100"),
                                 QStringLiteral("DeFFont      \tArial,10,0,0,0,0"),
                                 QStringLiteral("ShowHint:   :\t1"),
                                 QStringLiteral("Nudges:      \tTop:0,Left:0,Vert:0,Horz:0   {1/1000ths}")}));
}

TEST(ConfigurationReport, ColourCountsFontClassesAndNumbers)
{
    const std::pair<int, const char *> colours[] = {{1, "2"},         {4, "16"},         {8, "256"},
                                                    {15, "32,768"},   {16, "65,535"},    {24, "16,777,216"},
                                                    {32, "16,777,216"}, {12, "12"}};
    for (const auto &[bits, text] : colours)
        EXPECT_EQ(FormatCount(ColourCount(bits), English()), QString::fromLatin1(text)) << bits;

    EXPECT_EQ(FontSizeClass(96), QStringLiteral("Small Fonts in use"));
    EXPECT_EQ(FontSizeClass(120), QStringLiteral("Large Fonts in use"));
    EXPECT_EQ(FontSizeClass(144), QStringLiteral("Custom font size in use"));

    // The locale's separator, also where the locale would leave it out.
    EXPECT_EQ(FormatCount(33554432, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("33.554.432"));
    EXPECT_EQ(FormatCount(33554432, QLocale::c()), QStringLiteral("33,554,432"));
    EXPECT_EQ(FormatCount(18446744073709551615ULL, English()), QStringLiteral("18,446,744,073,709,551,615"));
}

TEST(ConfigurationReport, TimePatternsFollowTheLocaleClock)
{
    const DateTimePatterns us = DateTimePatterns::FromLocale(English());
    EXPECT_EQ(us.ShortTime, QStringLiteral("h:mm AMPM"));
    EXPECT_EQ(us.LongTime, QStringLiteral("h:mm:ss AMPM"));
    EXPECT_FALSE(us.ShortDate.isEmpty());
    const DateTimePatterns german = DateTimePatterns::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german.ShortTime, QStringLiteral("hh:mm"));
    EXPECT_EQ(german.LongTime, QStringLiteral("hh:mm:ss"));
}

TEST(SystemFacts, ReadsTheSystemFiles)
{
    SystemFacts facts;
    ReadMemoryFigures("MemTotal:       65843000 kB\nMemFree:         1000000 kB\n"
                      "MemAvailable:   16460750 kB\nSwapTotal:       2097148 kB\nSwapFree:        2097148 kB\n",
                      facts);
    EXPECT_EQ(facts.TotalPhysical, 65843000ULL * 1024);
    EXPECT_EQ(facts.AvailablePhysical, 16460750ULL * 1024);
    EXPECT_EQ(facts.TotalPageFile, 2097148ULL * 1024);
    EXPECT_EQ(facts.AvailablePageFile, 2097148ULL * 1024);
    EXPECT_EQ(facts.MemoryLoad, 75u);
    SystemFacts empty;
    ReadMemoryFigures("garbage\n:::\nMemTotal: lots\n", empty);
    EXPECT_EQ(empty.TotalPhysical, 0u);
    EXPECT_EQ(empty.MemoryLoad, 0u);

    EXPECT_EQ(OperatingSystemDescription("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
                                         QStringLiteral("Linux"), QStringLiteral("6.1.0-18-amd64"),
                                         QStringLiteral("x86_64")),
              QStringLiteral("Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64 x86_64"));
    EXPECT_EQ(OperatingSystemDescription(QByteArray(), QStringLiteral("Linux"), QStringLiteral("6.1"), QString()),
              QStringLiteral("Linux 6.1"));
    EXPECT_EQ(ProcessorDescription(QStringLiteral("x86_64"),
                                   "processor\t: 0\nmodel name\t: Example   CPU @ 3.00GHz\n"),
              QStringLiteral("Processor:  x86_64 Example CPU @ 3.00GHz"));
    EXPECT_EQ(SystemLocaleName("# comment\nLANG=de_DE.UTF-8\n"), QStringLiteral("de_DE.UTF-8"));
}

TEST(TConfigurationInfo, CopiesTheEditedReportWithCrLf)
{
    ScriptedPrompts &prompts = ScriptedPrompts::Instance();
    prompts.Reset();
    QString copied;
    QString message;
    prompts.dialogAnswers.push_back([&](QDialog &dialog) {
        EXPECT_EQ(dialog.size(), QSize(420, 373));
        auto *memo = dialog.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
        EXPECT_NE(memo, nullptr);
        const QString report = memo->toPlainText();
        EXPECT_TRUE(report.contains(QStringLiteral("\n[QLNML.ini]\n")));
        EXPECT_TRUE(report.contains(QStringLiteral("Nudges:      \tTop:0,Left:0,Vert:0,Horz:0   {1/1000ths}")));
        EXPECT_EQ(memo->textCursor().position(), 0);
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText(QStringLiteral("\nPrinter jams on the second sheet"));
        dialog.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
        copied = QApplication::clipboard()->text();
        EXPECT_FALSE(dialog.result() == QDialog::Accepted); // still open
        dialog.findChild<QPushButton *>(QStringLiteral("Button2"))->click();
        return dialog.result();
    });
    prompts.dialogAnswers.push_back([&](QDialog &box) {
        message = static_cast<QMessageBox &>(box).text();
        return int(QMessageBox::Ok);
    });
    QApplication::clipboard()->setText(QStringLiteral("before"));
    ShowConfigurationInformation(nullptr, ConfigurationPreferences{});

    EXPECT_EQ(prompts.log, QStringList({QStringLiteral("Dialog: Configuration Information"),
                                        QStringLiteral("Dialog: Configuration Information")}));
    EXPECT_EQ(message, QStringLiteral("Information copied to Windows clipboard"));
    EXPECT_TRUE(copied.endsWith(QStringLiteral("{1/1000ths}\r\nPrinter jams on the second sheet")));
    EXPECT_TRUE(copied.contains(QStringLiteral("\r\n[Product]\r\n")));
    EXPECT_FALSE(copied.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
}
