#pragma once

// A word as the screen shows it, shownText(), is shared with the game, which hides a letter only
// where it is shown: it is in core/words.h.
#include "core/words.h"
