/*
 * Exercises the label-sheet designer dialog by driving its child widgets, found by object name,
 * with simulated keystrokes and by checking the layout it builds, the miniature it draws, the
 * problem text it shows and the file it saves. The fixture pins the default locale to US English
 * and builds the designer on a not-yet-created folder inside a temporary directory. Prompts go to
 * a shared scripted stub, reset before each test, whose log records every message the dialog
 * raises so tests can assert on it. Lengths in layouts are whole thousandths of an inch, so 2.5 in
 * is 2500.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "layoutdialogs/LayoutDesigner.h"
#include "layoutdialogs/SheetMiniature.h"
#include "catalog/TemplateReader.h"
#include "common/RecordingHelp.h"
#include "common/TestSupport.h"
#include "widgetbase/Help.h"

namespace {

// The application's default locale for the scope.
class LocaleScope
{
public:
    // m_saved is initialised before this body runs, so it captures the previous default locale,
    // which the destructor puts back.
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_saved); }
    // Copying is deleted so the saved locale is restored exactly once.
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;

private:
    QLocale m_saved;
};

class LayoutDesignerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The stub is shared across tests, so queued answers and the log are cleared; several
        // tests assert the log has exactly one entry.
        prompts().reset();
    }

    static ScriptedPrompts &prompts() { return ScriptedPrompts::instance(); }

    // findChild searches recursively by object name; a missing control records a failure naming it
    // and returns null.
    template <typename T>
    T *control(const char *name)
    {
        T *found = designer.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QDoubleSpinBox *length(const char *name) { return control<QDoubleSpinBox>(name); }

    // Replaces the field's text as the user would: select all, type.
    void type(QWidget *field, const QString &text)
    {
        // Ctrl+A selects the current text, so typing "2.5" over "2.000" replaces it instead of
        // appending to it.
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    QString problemsShown() { return control<QLabel>("problemsLabel")->text(); }
    bool saveEnabled() { return control<QPushButton>("saveButton")->isEnabled(); }

    // The same start whatever the machine's locale: inches, US Letter.
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    // Member order matters: the locale is set before the designer is built, and on destruction the
    // designer goes before the directory is removed and the locale restored.
    QTemporaryDir dir;
    // This folder does not exist yet; saving has to create it, and one test blocks that on
    // purpose.
    QString folder = dir.filePath(QStringLiteral("templates/new"));
    LayoutDesigner designer{folder};
};

TEST_F(LayoutDesignerTest, TheMiniatureFollowsWhatIsTyped)
{
    designer.show();
    auto *miniature = designer.findChild<SheetMiniature *>();
    ASSERT_NE(miniature, nullptr);
    type(length("labelWidthSpin"), QStringLiteral("2"));
    // Typing "2" gives 2 in, stored as 2000.
    EXPECT_EQ(miniature->sheet().labelWidth, 2000); // before the field loses focus
    type(length("labelWidthSpin"), QStringLiteral("2.5"));
    type(control<QSpinBox>("acrossSpin"), QStringLiteral("2"));
    type(length("topMarginSpin"), QStringLiteral("0.75"));
    // Index 1 is the ellipse shape, as the isEllipse check below confirms.
    control<QComboBox>("shapeCombo")->setCurrentIndex(1);
    const LabelLayout shown = miniature->sheet();
    EXPECT_EQ(shown.labelWidth, 2500);
    EXPECT_EQ(shown.numberAcross, 2);
    EXPECT_EQ(shown.topMargin, 750);
    EXPECT_TRUE(shown.isEllipse());
    EXPECT_EQ(shown, designer.layout());

    // Another paper: its size, its paper code.
    control<QComboBox>("paperCombo")->setCurrentIndex(control<QComboBox>("paperCombo")->findText(QStringLiteral("A4")));
    // A4 is 210 x 297 mm; 210 / 25.4 = 8.2677 in rounds to 8268, and 297 / 25.4 = 11.6929 rounds
    // to 11693.
    EXPECT_EQ(miniature->sheet().pageWidth, 8268);
    EXPECT_EQ(miniature->sheet().pageHeight, 11693);
    EXPECT_EQ(miniature->sheet().paperSize, 1);
    // A named paper fixes its size, so the size fields stay disabled until "Other size" is chosen.
    EXPECT_FALSE(length("paperWidthSpin")->isEnabled());
    control<QComboBox>("paperCombo")->setCurrentIndex(control<QComboBox>("paperCombo")->findText(QStringLiteral("Other size")));
    ASSERT_TRUE(length("paperWidthSpin")->isEnabled());
    type(length("paperWidthSpin"), QStringLiteral("6"));
    EXPECT_EQ(miniature->sheet().pageWidth, 6000);
    // Paper code 4 with id "Other" marks a custom size; US Letter is code 0 and A4 is code 1.
    EXPECT_EQ(miniature->sheet().paperSize, 4);
    EXPECT_EQ(designer.sheet().paperId, QStringLiteral("Other"));
}

TEST_F(LayoutDesignerTest, AnImpossibleSheetIsExplainedAndCannotBeSavedOrPrinted)
{
    designer.show();
    type(control<QLineEdit>("partEdit"), QStringLiteral("X1"));
    type(length("labelWidthSpin"), QStringLiteral("2.625"));
    // A pitch of 2.75 in is at least the 2.625 in width, so no overlap is reported yet.
    type(length("horizontalSpacingSpin"), QStringLiteral("2.75"));
    ASSERT_TRUE(saveEnabled()) << problemsShown().toStdString();
    ASSERT_TRUE(control<QPushButton>("testPrintButton")->isEnabled());
    ASSERT_FALSE(problemsShown().contains(QStringLiteral("overlap")));

    type(length("horizontalSpacingSpin"), QStringLiteral("2.5"));
    // A pitch of 2.5 in is below the 2.625 in width, so labels in one row overlap; inches are
    // shown with three decimals.
    EXPECT_TRUE(problemsShown().contains(QStringLiteral(
        "The labels overlap: the horizontal pitch (2.500 in) is smaller than the label width (2.625 in).")))
        << problemsShown().toStdString();
    EXPECT_FALSE(saveEnabled());
    EXPECT_FALSE(control<QPushButton>("testPrintButton")->isEnabled());
    // Save through the keyboard's default button is refused with the reason as well.
    designer.save();
    EXPECT_EQ(prompts().log, QStringList(QStringLiteral("Inform: The labels overlap: the horizontal pitch (2.500 in) "
                                                        "is smaller than the label width (2.625 in).")));
    EXPECT_FALSE(QFile::exists(designer.fileName()));

    type(length("horizontalSpacingSpin"), QStringLiteral("2.75"));
    EXPECT_TRUE(saveEnabled());
    // A product number is needed to find the sheet again; the sheet itself is fine.
    control<QLineEdit>("partEdit")->clear();
    EXPECT_FALSE(saveEnabled());
    EXPECT_TRUE(control<QPushButton>("testPrintButton")->isEnabled());
    EXPECT_TRUE(problemsShown().contains(QStringLiteral("Enter the product number of the sheet.")));
}

TEST_F(LayoutDesignerTest, SwitchingUnitsConvertsEveryLengthAndKeepsTheSheet)
{
    type(length("labelWidthSpin"), QStringLiteral("2.625"));
    type(length("horizontalSpacingSpin"), QStringLiteral("2.75"));
    type(length("textInsetSpin"), QStringLiteral("0.063"));
    control<QComboBox>("paperCombo")->setCurrentIndex(control<QComboBox>("paperCombo")->findText(QStringLiteral("Other size")));
    type(length("paperHeightSpin"), QStringLiteral("7.001"));
    const LabelLayout before = designer.layout();

    control<QComboBox>("unitsCombo")->setCurrentIndex(1);
    EXPECT_EQ(designer.units(), LengthUnit::Millimetres);
    // 2.625 in x 25.4 = 66.675 mm, shown with two decimals as 66.67; likewise 7.001 in gives
    // 177.8254, shown as 177.83, and 0.063 in gives 1.6002, shown as 1.6.
    EXPECT_DOUBLE_EQ(length("labelWidthSpin")->value(), 66.67); // 66.675
    EXPECT_DOUBLE_EQ(length("horizontalSpacingSpin")->value(), 69.85);
    EXPECT_EQ(length("labelWidthSpin")->suffix(), QStringLiteral(" mm"));
    EXPECT_DOUBLE_EQ(length("paperHeightSpin")->value(), 177.83);
    EXPECT_DOUBLE_EQ(length("textInsetSpin")->value(), 1.6);
    // Changing units only changes what the fields show; the stored layout stays identical.
    EXPECT_EQ(designer.layout(), before);
    // Messages follow the units.
    type(length("horizontalSpacingSpin"), QStringLiteral("60"));
    // Millimetres are shown with one decimal in messages, so 66.675 becomes 66.7.
    EXPECT_TRUE(problemsShown().contains(QStringLiteral("the horizontal pitch (60.0 mm) is smaller than the label width (66.7 mm)")))
        << problemsShown().toStdString();
    type(length("horizontalSpacingSpin"), QStringLiteral("69.85"));

    control<QComboBox>("unitsCombo")->setCurrentIndex(0);
    // The exact inch values come back rather than 66.67 / 25.4, so the fields are refilled from
    // the stored layout.
    EXPECT_DOUBLE_EQ(length("labelWidthSpin")->value(), 2.625);
    EXPECT_DOUBLE_EQ(length("paperHeightSpin")->value(), 7.001);
    EXPECT_EQ(designer.layout(), before);

    // A named paper shows its own size, not its inches' rounding.
    control<QComboBox>("unitsCombo")->setCurrentIndex(1);
    control<QComboBox>("paperCombo")->setCurrentIndex(control<QComboBox>("paperCombo")->findText(QStringLiteral("A4")));
    // Converting A4's stored 8.268 in would show 210.01 mm; the named paper's own 210 x 297 mm is
    // shown instead.
    EXPECT_DOUBLE_EQ(length("paperWidthSpin")->value(), 210.0);
    EXPECT_DOUBLE_EQ(length("paperHeightSpin")->value(), 297.0);
}

TEST_F(LayoutDesignerTest, GapsBetweenLabelsBecomePitches)
{
    type(length("labelWidthSpin"), QStringLiteral("2.625"));
    type(length("labelHeightSpin"), QStringLiteral("1"));
    type(length("horizontalSpacingSpin"), QStringLiteral("2.75"));
    type(length("verticalSpacingSpin"), QStringLiteral("1"));
    const LabelLayout before = designer.layout();

    control<QRadioButton>("gapRadio")->click();
    // In gap mode each field shows pitch minus size: 2.75 - 2.625 = 0.125 across and 1 - 1 = 0
    // down.
    EXPECT_DOUBLE_EQ(length("horizontalSpacingSpin")->value(), 0.125);
    EXPECT_DOUBLE_EQ(length("verticalSpacingSpin")->value(), 0.0);
    // The label text changes with the mode; "&" marks the keyboard mnemonic.
    EXPECT_EQ(control<QLabel>("horizontalSpacingLabel")->text(), QStringLiteral("Gap between co&lumns:"));
    EXPECT_EQ(designer.layout(), before);

    type(length("horizontalSpacingSpin"), QStringLiteral("0.25"));
    // The pitch is rebuilt as width plus gap: 2.625 + 0.25 = 2.875, stored as 2875.
    EXPECT_EQ(designer.layout().horizontalPitch, 2875);
    // A wider label keeps its gap: the pitch grows with it.
    type(length("labelWidthSpin"), QStringLiteral("2.5"));
    // The gap stays 0.25 while the width becomes 2.5, so the pitch becomes 2.75.
    EXPECT_EQ(designer.layout().horizontalPitch, 2750);

    control<QRadioButton>("pitchRadio")->click();
    EXPECT_DOUBLE_EQ(length("horizontalSpacingSpin")->value(), 2.75);
    EXPECT_EQ(designer.layout().horizontalPitch, 2750);
}

TEST_F(LayoutDesignerTest, SaveWritesTheTemplateIntoTheDesignFolderAndReturnsTheSheet)
{
    std::optional<LabelLayout> printed;
    // The queued callback is handed the dialog that designLayout shows and returns a dialog
    // result; any other dialog is rejected.
    prompts().dialogAnswers.push_back([&](QDialog &dialog) {
        auto *d = dynamic_cast<LayoutDesigner *>(&dialog);
        if (!d)
            return int(QDialog::Rejected);
        EXPECT_EQ(d->units(), LengthUnit::Inches);
        d->findChild<QLineEdit *>(QStringLiteral("brandEdit"))->setText(QStringLiteral("Acme & Co"));
        d->findChild<QLineEdit *>(QStringLiteral("partEdit"))->setText(QStringLiteral("R/40 round"));
        d->findChild<QLineEdit *>(QStringLiteral("descriptionEdit"))->setText(QStringLiteral("Round stickers"));
        d->findChild<QComboBox *>(QStringLiteral("shapeCombo"))->setCurrentIndex(1);
        d->findChild<QDoubleSpinBox *>(QStringLiteral("labelWidthSpin"))->setValue(1.5);
        d->findChild<QDoubleSpinBox *>(QStringLiteral("labelHeightSpin"))->setValue(1.5);
        d->findChild<QDoubleSpinBox *>(QStringLiteral("verticalSpacingSpin"))->setValue(1.75);
        d->findChild<QSpinBox *>(QStringLiteral("downSpin"))->setValue(5);
        // Test print hands the current layout to the callback given to designLayout, captured in
        // printed; save then sets the result returned below.
        d->findChild<QPushButton *>(QStringLiteral("testPrintButton"))->click();
        d->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
        return d->result();
    });
    const std::optional<SheetTemplate> saved = LayoutDesigner::designLayout(
        folder, nullptr, [&](const LabelLayout &layout) { printed = layout; });
    ASSERT_TRUE(saved.has_value()) << prompts().log.join(QLatin1Char('\n')).toStdString();

    // Brand and part are lowercased and each run of other characters becomes one hyphen: "Acme &
    // Co" plus "R/40 round" gives acme-co-r-40-round.
    const QString file = folder + QStringLiteral("/acme-co-r-40-round-templates.xml");
    EXPECT_EQ(saved->origin, file);
    EXPECT_EQ(saved->source, SheetSource::User);
    EXPECT_EQ(saved->productName(), QStringLiteral("Acme & Co R/40 round"));
    EXPECT_EQ(saved->description, QStringLiteral("Round stickers"));
    EXPECT_EQ(saved->paperId, QStringLiteral("US-Letter"));
    const LabelLayout &l = saved->layout;
    EXPECT_EQ(l.name, QStringLiteral("Acme & Co R/40 round"));
    EXPECT_TRUE(l.isEllipse());
    // Expected: 1.5 in width and height, 1.75 in vertical pitch, 5 rows, US Letter's 8.5 in page
    // width and paper code 0.
    EXPECT_EQ((std::vector<int>{l.labelWidth, l.labelHeight, l.verticalPitch, l.numberDown, l.pageWidth, l.paperSize}),
              (std::vector<int>{1500, 1500, 1750, 5, 8500, 0}));
    ASSERT_TRUE(printed.has_value());
    EXPECT_EQ(*printed, l);
    // The saved file must match exactly what the template writer produces for the returned sheet.
    EXPECT_EQ(readFileBytes(file), writeTemplateFile(*saved));
    // A round label is written with a radius of half its 1.5 in width.
    EXPECT_TRUE(readFileBytes(file).contains("<Label-round id=\"0\" radius=\"0.75in\">"));
}

TEST_F(LayoutDesignerTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    type(control<QLineEdit>("partEdit"), QStringLiteral("Same"));
    const QString file = designer.fileName();
    // With no brand typed, the default brand "Custom" enters the name.
    EXPECT_EQ(file, folder + QStringLiteral("/custom-same-templates.xml"));
    // The folder is made here so a file can already sit at the target path.
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFileBytes(file, "another product");

    // Declining the overwrite keeps the old bytes and leaves the dialog unaccepted with no saved
    // sheet.
    prompts().confirmAnswers.push_back(false);
    designer.save();
    ASSERT_EQ(prompts().log.size(), 1);
    EXPECT_TRUE(prompts().log[0].startsWith(QStringLiteral("Confirm: New Layout: The file ")));
    EXPECT_EQ(readFileBytes(file), QByteArray("another product"));
    EXPECT_FALSE(designer.savedSheet().has_value());
    EXPECT_NE(designer.result(), QDialog::Accepted);

    prompts().confirmAnswers.push_back(true);
    designer.save();
    ASSERT_TRUE(designer.savedSheet().has_value());
    EXPECT_EQ(readFileBytes(file), writeTemplateFile(*designer.savedSheet()));
    EXPECT_EQ(designer.result(), QDialog::Accepted);
}

TEST_F(LayoutDesignerTest, AFolderThatCannotBeMadeLeavesTheDialogOpen)
{
    // A plain file at "templates" makes creating "templates/new" impossible.
    writeFileBytes(dir.filePath(QStringLiteral("templates")), "a file where the folder should be");
    type(control<QLineEdit>("partEdit"), QStringLiteral("P"));
    designer.save();
    ASSERT_EQ(prompts().log.size(), 1);
    EXPECT_TRUE(prompts().log[0].startsWith(QStringLiteral("Error: The folder"))) << prompts().log[0].toStdString();
    EXPECT_FALSE(designer.savedSheet().has_value());
}

TEST_F(LayoutDesignerTest, FileNamesAreMadeSafe)
{
    // Cases: slashes and dots at the ends are dropped, an empty brand adds no leading hyphen,
    // inner dots stay, non-ASCII letters are kept and lowercased, and a name with no letters or
    // digits falls back to "layout".
    const struct {
        const char *brand;
        const char *part;
        const char *file;
    } cases[] = {
        {"Custom", "5160", "custom-5160-templates.xml"},
        {"", "../../etc/passwd", "etc-passwd-templates.xml"},
        {"Tom's", "A 4 / B.5", "tom-s-a-4-b.5-templates.xml"},
        {"\u00c9tiquettes", "L7160", "\u00e9tiquettes-l7160-templates.xml"},
        {"***", "", "layout-templates.xml"},
    };
    for (const auto &c : cases) {
        control<QLineEdit>("brandEdit")->setText(QString::fromUtf8(c.brand));
        control<QLineEdit>("partEdit")->setText(QString::fromUtf8(c.part));
        EXPECT_EQ(designer.fileName(), folder + QLatin1Char('/') + QString::fromUtf8(c.file)) << c.part;
    }
}

// No fixture here, so each case sets its own locale before building the designer.
TEST(LayoutDesigner, StartsInTheLocalesUnitsOnItsPaper)
{
    const struct {
        QLocale locale;
        LengthUnit units;
        const char *paper;
        const char *suffix;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), LengthUnit::Inches, "US-Letter", " in"},
        {QLocale(QLocale::German, QLocale::Germany), LengthUnit::Millimetres, "A4", " mm"},
    };
    for (const auto &c : cases) {
        const LocaleScope locale(c.locale);
        // An empty folder suffices, since nothing is saved.
        LayoutDesigner designer{QString()};
        EXPECT_EQ(designer.units(), c.units);
        EXPECT_EQ(designer.sheet().paperId, QString::fromLatin1(c.paper));
        EXPECT_EQ(designer.findChild<QDoubleSpinBox *>(QStringLiteral("labelWidthSpin"))->suffix(),
                  QString::fromLatin1(c.suffix));
        // The sheet it starts with is a possible one.
        EXPECT_EQ(sheetProblems(designer.layout(), c.units), QStringList());
    }
}

TEST_F(LayoutDesignerTest, HelpOpensTheDesignersTopic)
{
    RecordingHelp help;
    designer.show();
    // F1 is only handled once the designer is the active window.
    QApplication::setActiveWindow(&designer);
    control<QPushButton>("helpButton")->click();
    QTest::keyClick(&designer, Qt::Key_F1);
    // The button and F1 each request the designer's help context once.
    EXPECT_EQ(help.contexts, (QList<int>{LayoutDesigner::DesignerHelpContext, LayoutDesigner::DesignerHelpContext}));
}

} // namespace
