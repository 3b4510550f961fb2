// The About box of the system menu. Empty until the dialog resource exists.
#include "shell/commands.h"

void ShowAbout(GameWindow*) {}
