#pragma once

// The screen's logical pixels per inch (96 or 120 on most systems). Tests set another
// value to cover both; 0 returns to the real screen's.
int screenPpi();
void setScreenPPI(int ppi);
