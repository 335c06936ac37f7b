#pragma once

// The application-wide busy cursor around long steps.
void hourglassCursor();
void defaultCursor();

// The busy cursor for the length of a scope, restored however the scope ends.
class BusyCursor
{
public:
    BusyCursor() { hourglassCursor(); }
    ~BusyCursor() { defaultCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
