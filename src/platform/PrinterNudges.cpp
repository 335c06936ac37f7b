#include "platform/PrinterNudges.h"

PrinterNudges &programNudges()
{
    static PrinterNudges nudges;
    return nudges;
}
