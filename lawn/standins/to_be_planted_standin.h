#pragma once
// The real class is built; this path stays until every include names it directly.
#include "lawn/to_be_planted.h"
