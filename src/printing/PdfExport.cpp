#include "printing/PdfExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "platform/Identity.h"
#include "platform/QuillaneError.h"
#include "printing/PrintPage.h"
#include "printing/SheetPreview.h"

namespace PdfExport {

namespace {

// The file the print engine writes, beside its target so that the finished file takes
// the target's place by a rename; removed unless it was put in place.
class ScratchFile
{
public:
    explicit ScratchFile(const QString &target)
    {
        const QFileInfo info(target);
        for (int attempt = 0; attempt < 16 && m_path.isEmpty(); ++attempt) {
            const QString name = QLatin1Char('.') + info.fileName() + QLatin1Char('.')
                                 + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".part");
            QFile file(info.dir().filePath(name));
            // New only, so nobody's file is taken; the permissions a new file gets here.
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                m_path = file.fileName();
            else if (file.error() != QFileDevice::OpenError || !info.dir().exists())
                break;
        }
    }
    ~ScratchFile()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    const QString &path() const { return m_path; }
    // Renames the file to target, replacing what is there in one step.
    bool moveTo(const QString &target)
    {
        if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) != 0)
            return false;
        m_path.clear();
        return true;
    }

private:
    QString m_path;
};

// The print engine does not report a failed write (a full disk): a file cut short lacks
// the end-of-file mark it writes last. The file is also made to reach the disk before it
// replaces the old one.
bool isWholePdf(const QString &path)
{
    QFile pdf(path);
    if (!pdf.open(QIODevice::ReadOnly) || pdf.size() < 8 || !pdf.seek(std::max<qint64>(0, pdf.size() - 64)))
        return false;
    if (!pdf.readAll().trimmed().endsWith("%%EOF"))
        return false;
    return ::fsync(pdf.handle()) == 0;
}

} // namespace

PrintOutcome write(const PrintDocument &document, const QString &path, const PrintProgress &progress, int dpi)
{
    if (document.sheets < 1)
        return PrintOutcome::Finished;
    const auto cannotCreate = [&path] {
        return QuillaneError(QStringLiteral("Cannot create file ") + QDir::toNativeSeparators(path));
    };
    // A link is followed: the file it names is replaced, the link stays.
    const QFileInfo target(path);
    const QString finalPath = target.isSymLink() ? target.symLinkTarget() : target.absoluteFilePath();
    ScratchFile scratch(finalPath);
    if (scratch.path().isEmpty())
        throw cannotCreate();
    try {
        QPrinter printer(QPrinter::HighResolution);
        setUpPdfPrinter(printer, scratch.path());
        printer.setResolution(dpi);
        printer.setCreator(ApplicationName);
        if (printDocumentOn(printer, document, progress) == PrintOutcome::Cancelled)
            return PrintOutcome::Cancelled;
    } catch (const QuillaneError &) {
        throw cannotCreate();
    }
    if (!isWholePdf(scratch.path()))
        throw cannotCreate();
    // A file replaced keeps its permissions, as a save does.
    if (QFileInfo::exists(finalPath))
        QFile::setPermissions(scratch.path(), QFileInfo(finalPath).permissions());
    if (!scratch.moveTo(finalPath))
        throw cannotCreate();
    return PrintOutcome::Finished;
}

} // namespace PdfExport
