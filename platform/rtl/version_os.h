#pragma once
// For version.cpp: the system's version query.

struct TSystemVersion {
    int platform, major, minor;
};

TSystemVersion QuerySystemVersion();
