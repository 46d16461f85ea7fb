#pragma once
// The lister's system-dependent side. Each system has a source file of its own
// (SystemPosix.cpp, SystemWin32.cpp) with the program's entry point, which hands
// ListerMain the arguments as UTF-8, and the few calls that differ between systems.

#include <cstddef>

// The program itself (main.cpp).
int ListerMain(int argc, char** argv);

// What --help adds about this system; empty where nothing needs saying.
const char* SystemHelp();

// 0 when standard output can be written to, else the errno value of why not (a closed
// standard output fails every write).
int StandardOutputError();

// Writes up to `size` bytes to the file descriptor as write(2) does: the count written,
// or -1 with errno set, EPIPE when the reading end of a pipe has gone.
long WriteSome(int fd, const char* data, std::size_t size);
