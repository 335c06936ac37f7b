#pragma once

// The application-wide busy cursor around long steps.
void HourglassCursor();
void DefaultCursor();
