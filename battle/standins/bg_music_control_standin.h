#pragma once
// The music player is real now; this path stays until every include names it directly.
#include "presentation/bg_music_control.h"
