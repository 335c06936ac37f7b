/*
 * Holds the table of supported barcode symbologies. Each entry pairs the program's kind with
 * zint's symbology number, a keyword for files, a display name and a default module width. The
 * functions look entries up by kind or by keyword, choose between a barcode's own module width and
 * the default, and convert rotations to and from degrees.
 */
#include "barcode/Barcode.h"

#include <zint.h>

#include <array>

namespace {

// Default module widths follow each symbology's nominal size: the 4-state codes their
// postal bar pitch (zint draws a bar and its gap as two modules), the retail codes their
// 100 % magnification, the 2-D codes a cell that phone cameras and hand scanners read on
// a small label.
constexpr std::array Kinds{
    BarcodeKindInfo{BarcodeKind::IntelligentMail, BARCODE_USPS_IMAIL, "IMB", "USPS Intelligent Mail (IMb)", 23},
    BarcodeKindInfo{BarcodeKind::RoyalMail4State, BARCODE_RM4SCC, "RM4SCC", "Royal Mail 4-state (RM4SCC)", 22},
    BarcodeKindInfo{BarcodeKind::Mailmark, BARCODE_MAILMARK, "MAILMARK", "Royal Mail Mailmark 4-state", 22},
    BarcodeKindInfo{BarcodeKind::AustraliaPost, BARCODE_AUSPOST, "AUSPOST", "Australia Post 4-state", 20},
    BarcodeKindInfo{BarcodeKind::Kix, BARCODE_KIX, "KIX", "KIX (Netherlands)", 22},
    BarcodeKindInfo{BarcodeKind::JapanPost, BARCODE_JAPANPOST, "JPPOST", "Japan Post", 24},
    BarcodeKindInfo{BarcodeKind::Leitcode, BARCODE_DPLEIT, "LEITCODE", "Deutsche Post Leitcode", 17},
    BarcodeKindInfo{BarcodeKind::Identcode, BARCODE_DPIDENT, "IDENTCODE", "Deutsche Post Identcode", 17},
    BarcodeKindInfo{BarcodeKind::QrCode, BARCODE_QRCODE, "QR", "QR Code", 20},
    BarcodeKindInfo{BarcodeKind::DataMatrix, BARCODE_DATAMATRIX, "DATAMATRIX", "Data Matrix", 20},
    BarcodeKindInfo{BarcodeKind::Pdf417, BARCODE_PDF417, "PDF417", "PDF417", 10},
    BarcodeKindInfo{BarcodeKind::Code128, BARCODE_CODE128, "CODE128", "Code 128", 13},
    BarcodeKindInfo{BarcodeKind::Code39, BARCODE_CODE39, "CODE39", "Code 39", 13},
    BarcodeKindInfo{BarcodeKind::Ean13, BARCODE_EANX, "EAN13", "EAN-13", 13},
    BarcodeKindInfo{BarcodeKind::UpcA, BARCODE_UPCA, "UPCA", "UPC-A", 13},
    BarcodeKindInfo{BarcodeKind::Itf14, BARCODE_ITF14, "ITF14", "ITF-14", 20},
    BarcodeKindInfo{BarcodeKind::Postnet, BARCODE_POSTNET, "POSTNET", "USPS POSTNET", 23},
};

} // namespace

std::span<const BarcodeKindInfo> barcodeKinds()
{
    // The span covers the whole table in its declared order, which is the order callers see.
    return Kinds;
}

const BarcodeKindInfo &barcodeKindInfo(BarcodeKind kind)
{
    // The search is linear over the small table; the first entry with a matching kind is returned.
    for (const BarcodeKindInfo &info : Kinds) {
        if (info.kind == kind)
            return info;
    }
    return Kinds.front();   // unreachable for a valid enumerator
}

std::optional<BarcodeKind> barcodeKindFromKeyword(const QString &keyword)
{
    for (const BarcodeKindInfo &info : Kinds) {
        // Case is ignored, so "qr" and "Qr" both give QrCode; a keyword not in the table gives
        // nullopt.
        if (keyword.compare(QLatin1StringView(info.keyword), Qt::CaseInsensitive) == 0)
            return info.kind;
    }
    return std::nullopt;
}

int effectiveModuleWidth(const Barcode &barcode)
{
    // A width of zero or less means the default applies. Example: Code 128 with width 0 gives 13,
    // and with width 15 gives 15.
    return barcode.moduleWidth > 0 ? barcode.moduleWidth : barcodeKindInfo(barcode.kind).moduleWidth;
}

int rotationDegrees(BarcodeRotation rotation)
{
    switch (rotation) {
    case BarcodeRotation::Upright: return 0;
    case BarcodeRotation::Clockwise90: return 90;
    case BarcodeRotation::UpsideDown: return 180;
    case BarcodeRotation::Clockwise270: return 270;
    }
    // Reached only for a value outside the four enumerators.
    return 0;
}

std::optional<BarcodeRotation> rotationFromDegrees(int degrees)
{
    // Only these exact values are accepted; for example, 360 or −90 gives nullopt rather than
    // being normalized.
    switch (degrees) {
    case 0: return BarcodeRotation::Upright;
    case 90: return BarcodeRotation::Clockwise90;
    case 180: return BarcodeRotation::UpsideDown;
    case 270: return BarcodeRotation::Clockwise270;
    default: return std::nullopt;
    }
}
