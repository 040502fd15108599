#pragma once
// The sound manager is real now; this path stays until every include names it directly.
#include "presentation/audio_manager.h"
