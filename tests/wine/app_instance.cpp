// The module the game's resource loads use, for test programs, which have
// no WinMain to set it: the test program itself.
#include <windows.h>

HINSTANCE appInstance = GetModuleHandleA(nullptr);
