#pragma once

#include <QString>

#include <optional>
#include <span>

// The symbologies a label can carry: the postal codes bulk mail needs, the 2-D codes and
// the common product and shipping codes.
enum class BarcodeKind {
    IntelligentMail,     // USPS Intelligent Mail (IMb)
    RoyalMail4State,     // Royal Mail 4-state customer code (RM4SCC)
    Mailmark,            // Royal Mail Mailmark 4-state
    AustraliaPost,       // Australia Post 4-state customer code
    Kix,                 // Dutch KIX code
    JapanPost,           // Japan Post customer code
    Leitcode,            // Deutsche Post Leitcode
    Identcode,           // Deutsche Post Identcode
    QrCode,
    DataMatrix,
    Pdf417,
    Code128,
    Code39,
    Ean13,
    UpcA,
    Itf14,
    Postnet,             // USPS POSTNET, for older sorting equipment
};

// Quarter turns clockwise, as the barcode stands on the label.
enum class BarcodeRotation { Upright, Clockwise90, UpsideDown, Clockwise270 };

// One barcode as the user chose it. Lengths are in thousandths of an inch; 0 asks for the
// kind's standard size.
struct Barcode
{
    BarcodeKind kind = BarcodeKind::Code128;
    QString data;
    int height = 0;        // bar height (linear and 4-state kinds; 2-D kinds keep their ratio)
    int moduleWidth = 0;   // the narrowest bar or one cell of a 2-D code
    bool showText = true;  // human-readable text under the bars, for the kinds that have it
    BarcodeRotation rotation = BarcodeRotation::Upright;

    bool operator==(const Barcode &) const = default;
};

// What the program knows of each kind.
struct BarcodeKindInfo
{
    BarcodeKind kind;
    int symbology;           // zint's symbology id
    const char *keyword;     // the kind's name in stored files
    const char *name;        // the name the user sees
    int moduleWidth;         // default, thousandths of an inch
};

// Every kind, in the order the user is offered them.
std::span<const BarcodeKindInfo> barcodeKinds();
const BarcodeKindInfo &barcodeKindInfo(BarcodeKind kind);
// The kind whose keyword this is, case ignored.
std::optional<BarcodeKind> barcodeKindFromKeyword(const QString &keyword);
// The module width a barcode is drawn with: its own, or its kind's default.
int effectiveModuleWidth(const Barcode &barcode);
// Degrees clockwise of a rotation, and the rotation of 0, 90, 180 or 270 degrees.
int rotationDegrees(BarcodeRotation rotation);
std::optional<BarcodeRotation> rotationFromDegrees(int degrees);
