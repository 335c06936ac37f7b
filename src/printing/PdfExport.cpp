#include "printing/PdfExport.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryDir>

#include "platform/Identity.h"
#include "platform/QuillaneError.h"
#include "printing/PrintPage.h"
#include "printing/SheetPreview.h"

namespace PdfExport {

void write(const PrintDocument &document, const QString &path)
{
    if (document.sheets < 1)
        return;
    const auto cannotCreate = [&path] {
        return QuillaneError(QStringLiteral("Cannot create file ") + QDir::toNativeSeparators(path));
    };
    // The print engine writes its file as it goes; it goes to a scratch folder, and only
    // a finished file is copied to its place.
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        throw cannotCreate();
    const QString made = scratch.filePath(QStringLiteral("export.pdf"));
    try {
        QPrinter printer(QPrinter::HighResolution);
        setUpPdfPrinter(printer, made);
        printer.setCreator(GlobalApplicationName);
        printDocumentOn(printer, document);
    } catch (const QuillaneError &) {
        throw cannotCreate();
    }
    QFile pdf(made);
    if (!pdf.open(QIODevice::ReadOnly))
        throw cannotCreate();
    const QByteArray bytes = pdf.readAll();
    // The print engine does not report a failed write (a full disk): a file cut short
    // lacks the end-of-file mark it writes last.
    if (!bytes.trimmed().endsWith("%%EOF"))
        throw cannotCreate();
    QSaveFile file(path);
    // Unbuffered, so that a full disk fails the write itself rather than commit()'s
    // flush, which QSaveFile does not count.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || file.write(bytes) != bytes.size() || !file.commit())
        throw cannotCreate();
}

} // namespace PdfExport
