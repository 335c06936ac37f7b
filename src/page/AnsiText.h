#pragma once

#include <QByteArray>
#include <QString>

// The files keep text as 8-bit characters of the Western Windows code page (1252).
// Both directions are lossless for every byte: the five bytes the code page leaves
// undefined map to the control characters of the same number and back.
QString ansiToString(const QByteArray &bytes);
// Characters outside the code page become '?'.
QByteArray stringToAnsi(const QString &text);
// True when every character of text has a byte in the code page.
bool isAnsiRepresentable(const QString &text);
