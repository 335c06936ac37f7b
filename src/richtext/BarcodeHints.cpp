/*
 * Answers, for each barcode kind, its hint text, its example data and whether it takes a height,
 * all from one table searched linearly, and tells whether data hold address-list fields. A kind
 * that the table lacks gets the first entry's answers.
 */
#include "richtext/BarcodeHints.h"

#include <QRegularExpression>

#include <array>

namespace {

struct KindHint
{
    BarcodeKind kind;
    const char *hint;
    const char *example;
    bool takesHeight;
};

// One entry per kind; the order matters only as the search order of hintOf.
constexpr std::array Hints{
    KindHint{BarcodeKind::IntelligentMail,
             "20-digit tracking code, then optionally a hyphen and the 5, 9 or 11-digit ZIP code",
             "01234567094987654321-01234567891", true},
    KindHint{BarcodeKind::RoyalMail4State, "Postcode and delivery point: letters and digits, no spaces", "SN34RD1A",
             true},
    KindHint{BarcodeKind::Mailmark,
             "22 or 26 characters: format, version, class, supply chain and item ID, postcode and delivery point",
             "11210012341234567AB19XY1A", true},
    KindHint{BarcodeKind::AustraliaPost,
             "8-digit sorting code (DPID), optionally followed by customer information", "56439111", true},
    KindHint{BarcodeKind::Kix, "Postcode, house number and suffix: letters and digits, no spaces", "2500GG30250",
             true},
    KindHint{BarcodeKind::JapanPost, "Postcode and address number: digits, letters and hyphens",
             "15400233-16-4-205", true},
    KindHint{BarcodeKind::Leitcode, "Up to 13 digits: postcode, street, house number and product", "2045703000360",
             true},
    KindHint{BarcodeKind::Identcode, "Up to 11 digits: mail centre, customer and mailing number", "39601313414",
             true},
    KindHint{BarcodeKind::QrCode, "Any text: a web address, contact details, a message", "https://example.org",
             false},
    KindHint{BarcodeKind::DataMatrix, "Any text", "ABC123", false},
    KindHint{BarcodeKind::Pdf417, "Any text", "ABC123", true},
    KindHint{BarcodeKind::Code128, "Letters, digits and punctuation", "ABC-123", true},
    KindHint{BarcodeKind::Code39, "Capital letters, digits, space and - . $ / + %", "ABC-123", true},
    KindHint{BarcodeKind::Ean13, "12 digits; the check digit is added (or 13 digits with it)", "400638133393", true},
    KindHint{BarcodeKind::UpcA, "11 digits; the check digit is added (or 12 digits with it)", "72527273070", true},
    KindHint{BarcodeKind::Itf14, "13 digits; the check digit is added", "9889876543210", true},
    KindHint{BarcodeKind::Postnet, "ZIP code: 5, 9 or 11 digits", "12345", true},
};

const KindHint &hintOf(BarcodeKind kind)
{
    for (const KindHint &hint : Hints) {
        if (hint.kind == kind)
            return hint;
    }
    return Hints.front(); // unreachable for a valid enumerator
}

} // namespace

QString barcodeDataHint(BarcodeKind kind)
{
    return QString::fromUtf8(hintOf(kind).hint);
}

QString barcodeExampleData(BarcodeKind kind)
{
    return QString::fromLatin1(hintOf(kind).example);
}

bool barcodeTakesHeight(BarcodeKind kind)
{
    // QR Code and Data Matrix are the entries set to false; PDF417 does take a height.
    return hintOf(kind).takesHeight;
}

bool barcodeDataHasFields(const QString &data)
{
    // The fill's field forms: «Name», «{Name}» or {{Name}}.
    static const QRegularExpression field(QStringLiteral("\u00ab[^\u00ab\u00bb]+\u00bb|\\{\\{[^{}]+\\}\\}"));
    // The first form needs at least one character between the guillemets, none of them a
    // guillemet, which also covers «{Name}». The second form needs no brace inside the doubled
    // braces. Single braces as in {Zip} do not match, nor does an empty «». The expression is
    // built once and shared by all calls.
    return field.match(data).hasMatch();
}
