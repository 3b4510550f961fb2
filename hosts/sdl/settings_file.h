// The settings store of the Linux program: the file
// $XDG_CONFIG_HOME/korvanix/settings.ini (else ~/.config/korvanix/), with
// the registry's names, a main section [Korvanix] and the sections [Keys]
// and [Palette]. A value keeps its type: text as written after "=", a
// 32-bit number as dword:hhhhhhhh. Reads return the stored bytes as the
// registry does; writes are saved when the key is closed, atomically (a
// temporary file in the same folder, flushed, renamed), keeping every line
// the game does not own as it was, the file's permissions, and a link as a
// link; a save removes the temporary files that killed saves left. The
// file always has room for the values the game writes back. A read-only file is
// never written; a save that fails warns once on standard error and leaves
// the file as it was. The six settings calls of the platform header.
#pragma once

#include <limits.h>  // PATH_MAX

// Reads the file (start-up only). A missing file is an empty store. One
// that cannot be read, or has lines that are not settings, gives a
// one-line warning on standard error; its lines are kept as they are, and
// one that could not be read whole (a zero byte, a line longer than 511
// bytes, more than 512 lines besides the values the game writes back) is
// never written over: the values it could read are used. A path of
// PATH_MAX bytes or more is neither read nor written, with a warning.
void LoadSettingsFile(const char* path);

// The file's path from the environment; empty when there is no home. With
// room for PATH_MAX + 1 bytes, a path too long for the system is cut to one
// that LoadSettingsFile refuses.
void SettingsFilePath(char* path, unsigned size);
