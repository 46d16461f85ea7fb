#pragma once
// The lister's program behind each system's own entry point (EntryPosix.cpp,
// EntryWin32.cpp), which hands it the arguments as UTF-8.

int ListerMain(int argc, char** argv);

// What --help adds about this system; empty where nothing needs saying.
const char* SystemHelp();

// 0 when standard output can be written to, else the errno value of why not (a closed
// standard output fails every write).
int StandardOutputError();
