/*
 * Builds a fixed-size About dialog from absolutely positioned child widgets. The constructor
 * creates the logo, the text labels, a hidden web-address panel, the OK button and two
 * WatchingEyes widgets, then calls initialize to fill in the product, version and window-title
 * texts and show the panel. The logo is painted in code by the static logo method rather than
 * loaded from a file. Activating the link passes its address to openWebAddress, and the OK button
 * closes the dialog through closeBox, which accepts it. showAboutBox builds one box on the stack,
 * centres it and runs it through the current Prompts object.
 */
#include "accessories/AboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "accessories/WatchingEyes.h"
#include "accessories/WebAddress.h"
#include "widgetbase/CenterWindow.h"
#include "platform/Identity.h"
#include "widgetbase/Prompts.h"

namespace {

QFont arial(int points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    return font;
}

// A label made without text is sized to almost nothing by adjustSize here, so code that sets its
// text later must call adjustSize again, as initialize does.
QLabel *makeLabel(QWidget *parent, const char *name, int left, int top, const QString &text = {})
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    // The text colour is set through the palette so the labels read black whatever the style's
    // default text colour is.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->adjustSize();
    return label;
}

// A 16 by 16 tick for the OK button's icon: a three-point polyline with round caps and joins on a
// transparent background.
QIcon okGlyph()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1e, 0x8a, 0x2e), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    return QIcon(pixmap);
}

} // namespace

AboutBox::AboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutBox"));
    // Customising the hints and keeping only the title hint leaves a title bar without the usual
    // system buttons, so the OK button or the dialog's Escape handling is how the box closes.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(arial(8));
    setFixedSize(434, 236);

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setPixmap(logo());
    m_logo->setGeometry(12, 16, 160, 50);

    m_productLabel = makeLabel(this, "productLabel", 199, 12);
    m_versionLabel = makeLabel(this, "versionLabel", 199, 31);
    m_copyrightLabel = makeLabel(this, "copyrightLabel", 199, 51);
    makeLabel(this, "makerLabel", 199, 71, QStringLiteral("Caldora Software"));

    auto *divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("divider"));
    divider->setGeometry(199, 92, 203, 13);
    divider->setStyleSheet(QStringLiteral("QFrame#divider { border: none; border-top: 1px solid #808080; }"));

    makeLabel(this, "sloganLabel", 199, 108, QStringLiteral("Labels made simple, one page at a time."));

    m_urlPanel = new QFrame(this);
    m_urlPanel->setObjectName(QStringLiteral("urlPanel"));
    m_urlPanel->setGeometry(122, 174, 199, 52);
    m_urlPanel->setFrameShape(QFrame::NoFrame);
    // The panel stays hidden until initialize shows it.
    m_urlPanel->hide();
    QLabel *storeLabel = makeLabel(m_urlPanel, "storeLabel", 9, 8, QStringLiteral("Visit our online store:"));
    // The font is changed after makeLabel has sized the label, so the label is sized again for the
    // larger text.
    storeLabel->setFont(arial(10));
    storeLabel->adjustSize();
    m_webLink = makeLabel(m_urlPanel, "webLink", 10, 27);
    m_webLink->setFont(arial(10));
    const QString address = makerWebAddress();
    QString shown = address;
    shown.remove(QStringLiteral("https://")).remove(QStringLiteral("http://"));
    if (shown.endsWith(QLatin1Char('/')))
        shown.chop(1);
    m_webLink->setTextFormat(Qt::RichText);
    m_webLink->setText(QStringLiteral("<a href=\"") + address.toHtmlEscaped() +
                         QStringLiteral("\" style=\"color: blue; text-decoration: underline;\">") +
                         shown.toHtmlEscaped() + QStringLiteral("</a>"));
    // With external opening off, a click raises linkActivated and reaches openWebAddress instead
    // of Qt opening the link itself.
    m_webLink->setOpenExternalLinks(false);
    m_webLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    m_webLink->setCursor(Qt::PointingHandCursor);
    m_webLink->adjustSize();
    connect(m_webLink, &QLabel::linkActivated, this,
            [](const QString &link) { openWebAddress(QUrl(link)); });

    m_okButton = new QPushButton(okGlyph(), QStringLiteral("Ok"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setGeometry(329, 189, 76, 35);
    m_okButton->setDefault(true);
    // Hidden here and shown only after initialize has filled in the labels.
    m_okButton->hide();
    connect(m_okButton, &QPushButton::clicked, this, &AboutBox::closeBox);

    m_leftEyes = new WatchingEyes(this);
    m_leftEyes->setObjectName(QStringLiteral("leftEyes"));
    m_leftEyes->setGeometry(401, 7, 26, 20);
    m_rightEyes = new WatchingEyes(this);
    m_rightEyes->setObjectName(QStringLiteral("rightEyes"));
    m_rightEyes->setGeometry(20, 146, 37, 30);

    initialize();
    m_okButton->show();
}

void AboutBox::initialize()
{
    m_copyrightLabel->setText(QStringLiteral("32-bit version"));
    m_urlPanel->show();
    m_productLabel->setText(ApplicationName);
    setWindowTitle(QStringLiteral("About ") + ApplicationName);
    m_versionLabel->setText(QStringLiteral("Version ") + ApplicationVersion);
    // The three labels were created empty and have just received their text, so each is resized to
    // fit it.
    for (QLabel *label : {m_copyrightLabel, m_productLabel, m_versionLabel})
        label->adjustSize();
}

void AboutBox::closeBox()
{
    accept();
}

QPixmap AboutBox::logo()
{
    QPixmap pixmap(160, 50);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x3a, 0x5f, 0x8f);

    // A small sheet of labels, the last one filled in.
    painter.setPen(QPen(ink, 1.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(3, 3, 36, 44), 3, 3);
    // Three label rows 13 pixels apart, with tops at 8, 21 and 34 and each 9 high. Only the third
    // row (row 2) gets the highlight pen and fill.
    for (int row = 0; row < 3; ++row) {
        const bool written = row == 2;
        painter.setPen(QPen(written ? QColor(0xb0, 0x7d, 0x10) : ink, 1));
        painter.setBrush(written ? QColor(0xff, 0xf3, 0xc4) : QColor(0xdd, 0xe8, 0xf5));
        painter.drawRoundedRect(QRectF(8, 8 + row * 13, 26, 9), 2, 2);
    }
    // The two short strokes at y 37.5 and 40.5 fall inside the third row's band from 34 to 43, so
    // they read as writing on that label.
    painter.setPen(QPen(QColor(0x5b, 0x41, 0x00), 1));
    painter.drawLine(QPointF(11, 37.5), QPointF(27, 37.5));
    painter.drawLine(QPointF(11, 40.5), QPointF(23, 40.5));

    // The name, with a quill stroke under it.
    QFont name(QStringLiteral("DejaVu Serif"));
    name.setPixelSize(24);
    name.setBold(true);
    name.setItalic(true);
    painter.setFont(name);
    // The gradient runs vertically from y 8 to 34, over the 32-pixel-high text box that starts at
    // 2. It is lighter at the top and darker at the bottom.
    QLinearGradient gradient(0, 8, 0, 34);
    gradient.setColorAt(0, ink.lighter(140));
    gradient.setColorAt(1, ink.darker(130));
    painter.setPen(QPen(QBrush(gradient), 1));
    painter.drawText(QRectF(44, 2, 116, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillane"));
    QPainterPath quill;
    quill.moveTo(46, 40);
    // The stroke runs under the name from (46, 40) to (156, 36), bent by the two control points.
    quill.cubicTo(80, 34, 120, 46, 156, 36);
    painter.setPen(QPen(QColor(0xb0, 0x7d, 0x10), 2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(quill);
    QFont tag(QStringLiteral("Arial"));
    tag.setPixelSize(9);
    painter.setFont(tag);
    painter.setPen(ink);
    // The tag is right-aligned in the bottom 10 pixel rows, from y 40 to the pixmap's edge at 50.
    painter.drawText(QRectF(46, 40, 112, 10), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("MAILING LABELS"));
    return pixmap;
}

void showAboutBox(QWidget *parent)
{
    // The box lives on the stack, so it is destroyed when runDialog returns.
    AboutBox box(parent);
    centerWindow(&box);
    Prompts::current().runDialog(box);
}
