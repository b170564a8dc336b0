#pragma once
// QMXWindows64: the entry points that control file-system redirection for
// 32-bit programs on 64-bit Windows, resolved from "Kernel32.dll" at program
// start and released at its end. Slots stay empty where the system lacks them.

#include "platform/rtl/dynlibs.h"
#include "platform/rtl/kernel32calls.h"
#include "platform/rtl/modules.h"

// Read-only views of the probe's state.
extern const HMODULE& QMXKernel32Library;
extern const TIsWow64Process& QMXIsWow64Process;
extern const TWow64EnableWow64FsRedirection& QMXWow64EnableWow64FsRedirection;
extern const TWow64RevertWow64FsRedirection& QMXWow64RevertWow64FsRedirection;
extern const TWow64DisableWow64FsRedirection& QMXWow64DisableWow64FsRedirection;

// Loads "Kernel32.dll" and resolves the four names; whether the library was loaded.
bool QMXProbeWow64();
// Releases the library, if held, and empties the four slots.
void QMXReleaseWow64();

// Start-up step QMXProbeWow64, shut-down step QMXReleaseWow64.
extern const TModuleSteps QMXWindows64Module;
