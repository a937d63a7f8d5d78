#pragma once

// Part of a library that a test preloads: open, open64, openat and openat64
// (PreloadedOpen.cpp) first ask OpenRefused, which that library defines.
// When it says yes, having set errno, the call fails there; otherwise the C
// library's own call follows.
bool OpenRefused(const char* path, int flags);
