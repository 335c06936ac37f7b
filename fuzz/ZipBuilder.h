#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Zip archives made in memory (libzip), as spreadsheet programs write them: the fuzz
// targets pack the XML they are given into a spreadsheet this way, and the tests build
// small and damaged spreadsheets from XML text.
struct ZipEntry
{
    QString name;
    QByteArray bytes;
    bool deflated = true; // or stored, as the "mimetype" of an OpenDocument file is
};

QByteArray zipArchive(const QList<ZipEntry> &entries);
