// The settings store of the Linux program: the file
// $XDG_CONFIG_HOME/korvanix/settings.ini (else ~/.config/korvanix/), with
// the registry's names, a main section [Korvanix] and the sections [Keys]
// and [Palette]. A value keeps its type: text as written after "=", a
// 32-bit number as dword:hhhhhhhh. Reads return the stored bytes as the
// registry does; writes are saved when the key is closed, atomically (a
// temporary file in the same folder, flushed, renamed), keeping every line
// the game does not own. The six settings calls of the platform header.
#pragma once

// Reads the file (start-up only). A missing file is an empty store. One
// that cannot be read whole (a line longer than 510 bytes or holding a zero
// byte is dropped; so are lines past the 512th), or has lines that are not
// settings, gives a one-line warning on standard error; its lines are kept
// as they are, and one that could not be read whole is never written over.
void LoadSettingsFile(const char* path);

// The file's path from the environment; empty when there is no home.
void SettingsFilePath(char* path, unsigned size);
