/*
 * Combines an embedded, non-native QFontDialog without buttons of its own and a colour combo into
 * one dialog with OK and Cancel. The constructor keeps both the family name it was given and the
 * family QFontInfo resolves it to, and shows the resolved one. choice() maps the resolved name
 * back, so an unchanged face returns under its given name. Each colour travels as the combo item's
 * data.
 */
#include "widgetbase/FontChoiceDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// One colour-list entry: its label and its 0xRRGGBB value.
struct NamedColour
{
    const char *name;
    QRgb rgb;
};

// The sixteen colours of the classic palette, as font dialogs list them.
constexpr NamedColour StandardColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000}, {"Green", 0x008000},  {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080}, {"Teal", 0x008080},   {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},    {"Lime", 0x00FF00},   {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
};

// A 16 by 12 solid patch used as the colour item's icon.
QIcon swatch(const QColor &colour)
{
    QPixmap swatch(16, 12);
    swatch.fill(colour);
    return QIcon(swatch);
}

} // namespace

FontChoiceDialog::FontChoiceDialog(const FontChoice &initial, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fontChoiceDialog"));
    setWindowTitle(QStringLiteral("Font"));

    m_givenFamily = initial.font.family();
    // QFontInfo reports the family that actually draws the font, which can differ from the family
    // that was asked for.
    m_shownFamily = QFontInfo(initial.font).family();
    QFont shown = initial.font;
    shown.setFamily(m_shownFamily);

    m_fonts = new QFontDialog(this);
    m_fonts->setObjectName(QStringLiteral("fonts"));
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // Qt::Widget turns the font dialog into a child widget laid out inside this one. It starts
    // hidden, so it is made visible.
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setCurrentFont(shown);
    m_fonts->setVisible(true);

    m_colours = new QComboBox(this);
    m_colours->setObjectName(QStringLiteral("colours"));
    for (const NamedColour &colour : StandardColours)
        m_colours->addItem(swatch(QColor(colour.rgb)), QString::fromLatin1(colour.name), QColor(colour.rgb));
    // The initial colour is rebuilt the same way so findData can match a list entry. If no entry
    // matches, a Custom item is appended at index 16.
    int current = m_colours->findData(QColor(initial.color.rgb()));
    if (current < 0) {
        m_colours->addItem(swatch(initial.color), QStringLiteral("Custom"), QColor(initial.color.rgb()));
        current = m_colours->count() - 1;
    }
    m_colours->setCurrentIndex(current);
    auto *colourLabel = new QLabel(QStringLiteral("&Color:"), this);
    colourLabel->setBuddy(m_colours);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(m_colours);
    colourRow->addStretch(1);
    auto *column = new QVBoxLayout(this);
    // Stretch 1 gives the font chooser all the extra height.
    column->addWidget(m_fonts, 1);
    column->addLayout(colourRow);
    column->addWidget(buttons);
}

FontChoiceDialog::~FontChoiceDialog() = default;

FontChoice FontChoiceDialog::choice() const
{
    QFont font = m_fonts->currentFont();
    // Example: given family X resolves to Y. If the user leaves Y selected, X is returned; any
    // other face is returned as picked.
    if (font.family() == m_shownFamily)
        font.setFamily(m_givenFamily);
    return FontChoice{font, m_colours->currentData().value<QColor>()};
}
