#pragma once

#include <vector>

#include "catalog/PaperSizes.h"

// The paper sizes the layout designer offers by name, most used first: a selection of
// the template database's paper table (PaperSizes::builtIn), with its ids and figures.
const std::vector<PaperSize> &commonPaperSizes();
