#include "platform/PrinterNudges.h"

PrinterNudges &Nudges()
{
    static PrinterNudges nudges;
    return nudges;
}
