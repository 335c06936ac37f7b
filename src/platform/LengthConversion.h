#pragma once

// Lengths are kept as integers in thousandths of an inch and become pixels only when
// drawn. Every conversion forms its product in 80-bit extended precision, left to right,
// with the decimal constants held as their nearest extended values, and truncates the
// result toward zero. The constants sit slightly below their true values, so an exact
// product comes out one pixel low (1000 thousandths at 96 PPI give 95): the stored
// layouts and the printed positions depend on that, so it must not be "fixed".

// Screen pixels of a length x in thousandths of an inch at ppi pixels per inch.
int screenPixels(int x, int ppi);
// Pixels at ppi for a length of n pixels in a 96-per-inch design.
int designPixels(int n, int ppi);
// A pixel length at the zoom in percent.
int applyZoom(int v, int zoom);
// Printer pixels of a length v in thousandths of an inch at d dots per inch.
int printerPixels(int v, int d);
// Pixels of the one-fifth-size page miniature at the screen's ppi.
int miniaturePixels(int v, int ppi);
