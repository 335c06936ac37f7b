/*
 * Shows four printer nudges, in thousandths of an inch, and lets the user step them before saving.
 * The constructor builds one framed panel per kPanels entry at the matching kPanelPositions corner
 * and wires each panel's TSpinButton to Step through a member-pointer table. FormCreate then
 * copies the current Nudges() into m_values, and ShowValues draws them. Spins, Default and the
 * refreshes on show or activation touch only m_values; OKButtonClick alone copies them back into
 * Nudges(), so Cancel leaves the stored nudges as they were.
 */
#include "printing/TPrintFineTune.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Help.h"
#include "platform/PrinterNudges.h"
#include "printing/TSpinButton.h"

namespace {

// Object names and visible texts of one panel, read by BuildPanel; line breaks in the hints are
// written as \r and turned into \n by HintText.
struct PanelText
{
    const char *panel;
    const char *titleLabel;
    const char *title;
    const char *valueLabel;
    const char *spinner;
    const char *descriptionLabel;
    const char *description;
    const char *hint;
};

// The order fixes each panel's index: 0 top margin, 1 left margin, 2 vertical spacing, 3
// horizontal spacing. m_values, the handler table and OKButtonClick use the same order.
const std::array<PanelText, 4> kPanels{{
    {"Panel1", "Label5", "Top Margin nudge", "lTopMarginNudge", "TopMarginSpinner", "Label1",
     "Increase or decrease to adjust where vertical printing starts. ",
     "Click here to increase (down arrow) or decrease\r(up arrow) the Top Margin nudge"},
    {"Panel3", "Label6", "Left Margin nudge", "LLeftMarginNudge", "LeftMarginSpinner", "Label2",
     "Increase or decrease to adjust where horizontal printing starts. ",
     "Click here to increase (down arrow) or decrease\r(up arrow) the Left Margin nudge"},
    {"Panel2", "Label7", "Vertical Spacing", "LVerticalSpacing", "VerticalSpacingSpinner", "Label3",
     "Increase or decrease to adjust vertical spacing between labels.( You may need to adjust "
     "this if printing \"creeps\" between the top and bottom labels.)",
     "Click here to increase (down arrow) or decrease\r(up arrow) the vertical spacing between labels"},
    {"Panel4", "Label8", "Horizontal Spacing", "LHorizontalSpacing", "HorizontalSpacingSpinner", "Label4",
     "Increase or decrease to adjust horizontal spacing between labels ",
     "Click here to increase (down arrow) or decrease\r(up arrow) the horizontal spacing between labels"},
}};

// Top left corners, in kPanels order, of the 222 by 135 panels: a two-by-two grid with rows at y 9
// and 147.
const std::array<QPoint, 4> kPanelPositions{QPoint(16, 9), QPoint(243, 9), QPoint(15, 147), QPoint(243, 147)};

QString Text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

// Qt shows a carriage return in a tooltip as nothing; the break it stands for is kept.
QString HintText(const char *latin1)
{
    return Text(latin1).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Builds an 89 by 33 button of the bottom bar at height 9. autoDefault is off so that a focused
// bar button never takes Enter from OK, the only button set as default.
QPushButton *Button(QWidget *parent, const char *name, const QString &caption, int x, const char *hint)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(Text(name));
    button->setGeometry(x, 9, 89, 33);
    if (hint)
        button->setToolTip(Text(hint));
    button->setAutoDefault(false);
    return button;
}

} // namespace

TPrintFineTune::TPrintFineTune(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintFineTune"));
    setWindowTitle(QStringLiteral("Printer Fine-Tuning"));
    // With CustomizeWindowHint the title bar keeps only what WindowTitleHint asks for, so no close
    // button is offered.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(480, 347);

    using Handler = void (TPrintFineTune::*)();
    // Each pair is the down-arrow handler, then the up-arrow one; the down arrow increases a
    // nudge, as the panels' hints say.
    const std::array<std::pair<Handler, Handler>, 4> handlers{{
        {&TPrintFineTune::TopMarginSpinnerDownClick, &TPrintFineTune::TopMarginSpinnerUpClick},
        {&TPrintFineTune::LeftMarginSpinnerDownClick, &TPrintFineTune::LeftMarginSpinnerUpClick},
        {&TPrintFineTune::VerticalSpacingSpinnerDownClick, &TPrintFineTune::VerticalSpacingSpinnerUpClick},
        {&TPrintFineTune::HorizontalSpacingSpinnerDownClick, &TPrintFineTune::HorizontalSpacingSpinnerUpClick},
    }};
    for (int i = 0; i < 4; ++i) {
        TSpinButton *spinner = BuildPanel(i, kPanelPositions[std::size_t(i)]);
        connect(spinner, &TSpinButton::OnDownClick, this, handlers[std::size_t(i)].first);
        connect(spinner, &TSpinButton::OnUpClick, this, handlers[std::size_t(i)].second);
    }

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("Panel6"));
    // The bar fills the bottom 53 pixels of the fixed 347-pixel height, from y 294.
    bar->setGeometry(0, 347 - 53, 480, 53);
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Raised);
    QPushButton *ok = Button(bar, "OKButton", QStringLiteral("Ok"), 10, "Click to save changes");
    ok->setDefault(true);
    QPushButton *cancel = Button(bar, "Cancelbutton", QStringLiteral("Cancel"), 104, "Click to cancel changes");
    QPushButton *defaults = Button(bar, "DefaultButton", QStringLiteral("Default"), 197,
                                   "Click to revert to defaults (no adjustments)");
    QPushButton *help = Button(bar, "Helpbutton", QStringLiteral("Help"), 363, nullptr);
    connect(ok, &QPushButton::clicked, this, &TPrintFineTune::OKButtonClick);
    connect(cancel, &QPushButton::clicked, this, &TPrintFineTune::CancelbuttonClick);
    connect(defaults, &QPushButton::clicked, this, &TPrintFineTune::DefaultButtonClick);
    connect(help, &QPushButton::clicked, this, &TPrintFineTune::HelpbuttonClick);

    // FormCreate must come after the panel loop, and ShowValues after FormCreate: ShowValues
    // writes into the labels that BuildPanel stored and reads the values that FormCreate loads.
    FormCreate();
    ShowValues();
}

// Builds the panel for index at the given corner and returns its spinner for the caller to
// connect. The value label is stored in m_valueLabels, which is how ShowValues later reaches it.
TSpinButton *TPrintFineTune::BuildPanel(int index, const QPoint &at)
{
    const PanelText &text = kPanels[std::size_t(index)];
    auto *panel = new QFrame(this);
    panel->setObjectName(Text(text.panel));
    panel->setGeometry(at.x(), at.y(), 222, 135);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setLineWidth(2);

    auto *title = new QLabel(Text(text.title), panel);
    title->setObjectName(Text(text.titleLabel));
    title->setAlignment(Qt::AlignCenter);
    title->setAutoFillBackground(true);
    title->setForegroundRole(QPalette::HighlightedText);
    title->setBackgroundRole(QPalette::Highlight);
    title->setGeometry(2, 2, 218, 14);

    auto *value = new QLabel(panel);
    value->setObjectName(Text(text.valueLabel));
    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(16);
    bold.setBold(true);
    value->setFont(bold);
    QPalette black = value->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    value->setPalette(black);
    value->setGeometry(44, 35, 137, 19);
    m_valueLabels[std::size_t(index)] = value;

    auto *spinner = new TSpinButton(panel);
    spinner->setObjectName(Text(text.spinner));
    spinner->setGeometry(10, 30, 23, 39);
    spinner->setToolTip(HintText(text.hint));

    auto *description = new QLabel(Text(text.description), panel);
    description->setObjectName(Text(text.descriptionLabel));
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The description sits at the panel's foot: 135 - 2 - 61 = 72, which leaves the 2-pixel frame
    // below its 61 rows.
    description->setGeometry(2, 135 - 2 - 61, 218, 61);
    return spinner;
}

void TPrintFineTune::FormCreate()
{
    // The values are read once, at construction; later refreshes show m_values, so unsaved edits
    // survive deactivation and reactivation.
    const PrinterNudges &nudges = Nudges();
    m_values = {nudges.TopMarginNudge, nudges.LeftMarginNudge, nudges.VerticalSpacing, nudges.HorizontalSpacing};
}

// The negation is done in 64 bits so that even the smallest int prints as a positive number; for
// example, -3 gives "Decrease by 3/1000"" and 0 gives "None".
QString TPrintFineTune::ValueText(int value)
{
    // A hand-edited preferences file may hold a value beyond the limits: it is shown as
    // it is, since it is what the next print run will use.
    if (value < 0)
        return QStringLiteral("Decrease by ") + QString::number(-qint64(value)) + QStringLiteral("/1000\"");
    if (value == 0)
        return QStringLiteral("None");
    return QStringLiteral("Increase by ") + QString::number(value) + QStringLiteral("/1000\"");
}

void TPrintFineTune::ShowValues()
{
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        QLabel *label = m_valueLabels[i];
        label->setText(ValueText(m_values[i]));
        // The label grows with its text, as the designed 137 pixels hold only the
        // shorter texts in this font.
        label->resize(std::max(137, label->sizeHint().width()), 19);
    }
}

// Moves one value by one step in the direction of delta's sign, stopping at -Limit and Limit. A
// value already past a limit, say 600, stays at 600 on +1 but drops to 599 on -1. The labels are
// redrawn even when nothing changed.
void TPrintFineTune::Step(int index, int delta)
{
    int &value = m_values[std::size_t(index)];
    if (delta > 0 && value < Limit)
        ++value;
    else if (delta < 0 && value > -Limit)
        --value;
    ShowValues();
}

void TPrintFineTune::OKButtonClick()
{
    // The indices follow kPanels order; this is the only place where the dialog writes to
    // Nudges().
    PrinterNudges &nudges = Nudges();
    nudges.TopMarginNudge = m_values[0];
    nudges.LeftMarginNudge = m_values[1];
    nudges.VerticalSpacing = m_values[2];
    nudges.HorizontalSpacing = m_values[3];
    done(QDialog::Accepted);
}

void TPrintFineTune::CancelbuttonClick()
{
    done(QDialog::Rejected);
}

void TPrintFineTune::DefaultButtonClick()
{
    // Zeroes the four values on screen only; Nudges() keeps its values until OK.
    m_values = {};
    ShowValues();
}

void TPrintFineTune::HelpbuttonClick()
{
    ShowHelpContext(1003);
}

// Refreshing on show and on each activation redraws from m_values, never from Nudges(), so a
// dialog shown again still displays its unsaved edits.
void TPrintFineTune::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ShowValues();
}

bool TPrintFineTune::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        ShowValues();
    return QDialog::event(event);
}
