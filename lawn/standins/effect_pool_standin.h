#pragma once
// The effect pool is real now; this path stays until every include names it directly.
#include "environments/effect_pool.h"
