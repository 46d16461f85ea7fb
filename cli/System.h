#pragma once
// The lister's system-dependent side. Each system has a source file of its own
// (SystemPosix.cpp, SystemWin32.cpp) with the program's entry point, which hands
// ListerMain the arguments as UTF-8, and the few calls that differ between systems.

// The program itself (main.cpp).
int ListerMain(int argc, char** argv);

// What --help adds about this system; empty where nothing needs saying.
const char* SystemHelp();

// The system's own spelling of --help ("/?" on Windows); empty where there is none.
const char* SystemHelpOption();

// 0 when standard output can be written to, else the errno value of why not (a closed
// standard output fails every write).
int StandardOutputError();
