/*
 * Keeps one load of the kernel library and four function pointers obtained from it. The probe
 * fills them at program start and the release empties them at its end; the rest of the program
 * sees them through constant references. A caller must test a pointer before calling through it.
 */
#include "lib/QMXWindows64.h"

namespace {

HMODULE kernel32 = nullptr;
TIsWow64Process isWow64Process = nullptr;
TWow64EnableWow64FsRedirection enableRedirection = nullptr;
TWow64RevertWow64FsRedirection revertRedirection = nullptr;
TWow64DisableWow64FsRedirection disableRedirection = nullptr;

template <class Function> void Resolve(Function& slot, const char* name)
{
    // A name the system does not export gives null, which leaves the slot empty.
    slot = reinterpret_cast<Function>(GetProcAddress(kernel32, name));
}

void StartUp() { QMXProbeWow64(); }

} // namespace

// References to the variables, not copies, so readers see each later probe or release.
const HMODULE& QMXKernel32Library = kernel32;
const TIsWow64Process& QMXIsWow64Process = isWow64Process;
const TWow64EnableWow64FsRedirection& QMXWow64EnableWow64FsRedirection = enableRedirection;
const TWow64RevertWow64FsRedirection& QMXWow64RevertWow64FsRedirection = revertRedirection;
const TWow64DisableWow64FsRedirection& QMXWow64DisableWow64FsRedirection = disableRedirection;

bool QMXProbeWow64()
{
    QMXReleaseWow64(); // a second probe must not leave a load behind
    kernel32 = LoadLibrary("Kernel32.dll");
    if (kernel32 == nullptr) {
        QMXReleaseWow64();
        return false;
    }
    Resolve(isWow64Process, "IsWow64Process");
    Resolve(enableRedirection, "Wow64EnableWow64FsRedirection");
    Resolve(revertRedirection, "Wow64RevertWow64FsRedirection");
    Resolve(disableRedirection, "Wow64DisableWow64FsRedirection");
    return true;
}

void QMXReleaseWow64()
{
    // Clearing the handle makes a repeated release harmless, so the probe can call this even when
    // nothing is held.
    if (kernel32 != nullptr) {
        FreeLibrary(kernel32);
        kernel32 = nullptr;
    }
    // The pointers lead into the library, so they must not outlive the hold on it.
    isWow64Process = nullptr;
    enableRedirection = nullptr;
    revertRedirection = nullptr;
    disableRedirection = nullptr;
}

const TModuleSteps QMXWindows64Module = {"QMXWindows64", StartUp, QMXReleaseWow64};
