// What a host includes to drive the game: the platform it gives the game,
// the virtual keys and the timers' ids, the program's start-up and end,
// the messages and timer ticks it hands over (shell/commands.h), the
// settings a closing window leaves, the status line's cells, the help
// texts and About box, and recordings made and played.
#pragma once

#include "display/palette.h"
#include "display/platform.h"
#include "display/setting_text.h"
#include "display/virtual_keys.h"
#include "shell/commands.h"
#include "shell/help.h"
#include "shell/recording.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/status.h"
#include "world/play.h"
