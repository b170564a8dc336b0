#pragma once
// The settings both failing-call layers read (fail_calls.cpp on Linux,
// recorded_calls_win32.cpp on Windows), in one form:
// ORDINEX_FAIL=CALL:N:WHAT or CALL:always:N:WHAT, ORDINEX_RUN=CALL:N:ACTION.

#include <cstdlib>
#include <string>

struct TCallSetting {
    std::string call; // empty: no setting, or one not of that form
    long when = 0;    // the Nth call, from 1
    bool always = false;
    std::string what; // the rest: what goes wrong, or what to do
};

// `alwaysAllowed`: N may be "always:N", the Nth call and every later one.
inline TCallSetting ParseCallSetting(const std::string& setting, bool alwaysAllowed)
{
    TCallSetting parsed;
    const std::size_t first = setting.find(':'), second = setting.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return parsed;
    std::string when = setting.substr(first + 1, second - first - 1), what = setting.substr(second + 1);
    if (alwaysAllowed && when == "always") {
        parsed.always = true;
        const std::size_t third = what.find(':');
        when = what.substr(0, third);
        what = third == std::string::npos ? "" : what.substr(third + 1);
    }
    parsed.call = setting.substr(0, first);
    parsed.when = std::atol(when.c_str());
    parsed.what = what;
    return parsed;
}
