// The About box: nothing to show without a window.
#include "shell/commands.h"

void ShowAbout(GameWindow*) {}
