#pragma once

// The application-wide busy cursor around long steps.
void HourglassCursor();
void DefaultCursor();

// The busy cursor for the length of a scope, restored however the scope ends.
class BusyCursor
{
public:
    BusyCursor() { HourglassCursor(); }
    ~BusyCursor() { DefaultCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
