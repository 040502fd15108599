#pragma once
// The real class is built; this path stays until every include names it directly.
#include "lawn/glove_ui_countdown.h"
