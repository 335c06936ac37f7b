#pragma once

#include <QString>

#include <ostream>

class RichText;

// A readable account of a text's paragraphs and runs, for comparing in tests:
// paragraphs separated by " | ", each "<align>" then runs "[Face size styles cN bN]text".
QString describe(const RichText &text);

// Readable QString values in test failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
