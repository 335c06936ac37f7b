#pragma once

#include <QByteArray>
#include <QString>

#include "accessories/ConfigurationReport.h"

class QWidget;

// Gathers the facts of this machine for the configuration report: the operating system
// from /etc/os-release and uname, the processor from /proc/cpuinfo, the memory from
// /proc/meminfo and the process's own address space, the screen the widget is on, the
// languages and countries of the user's and the system's locale.
SystemFacts gatherSystemFacts(const QWidget *onScreen);

// The pieces, each from the text of its source, so that they can be checked alone.
QString operatingSystemDescription(const QByteArray &osRelease, const QString &kernelName,
                                   const QString &kernelRelease, const QString &machine);
QString processorDescription(const QString &machine, const QByteArray &cpuinfo);
// Fills the memory load and the physical and page-file (swap) figures from /proc/meminfo.
void readMemoryFigures(const QByteArray &meminfo, SystemFacts &facts);
// The LANG of /etc/default/locale or /etc/locale.conf; empty when none.
QString systemLocaleName(const QByteArray &localeFile);
