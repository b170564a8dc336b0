// The noted files in a list that only grows: a node, once published, is never
// freed or moved, so the signal handler can walk the list at any moment on
// any thread. A dropped node is marked free and reused for a later name that
// fits. Only async-signal-safe calls happen in the handler.
#include "platform/rtl/tempfiles.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>

#include <unistd.h>

namespace TempFiles {

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXCPU, SIGXFSZ};

struct TNode {
    std::atomic<int> used{0};
    std::size_t capacity = 0;
    char* path = nullptr;
    TNode* next = nullptr; // set before the node is published, then never changed
};

std::atomic<TNode*> head{nullptr};
std::mutex changing; // Add, Drop and the holders among threads
int noted = 0;       // under `changing`
// The holders' count and the signal that came while they held, in one word:
// the handler notes a signal only while the count it saw is still there, and
// the last holder takes the signal with that count's last step, so a signal
// that comes on another thread during the release is either ended by the
// handler or by the holder, never by neither.
std::atomic<std::uint32_t> held{0}; // the count changed under `changing` too
constexpr int kSignalShift = 24;
constexpr std::uint32_t kCount = (std::uint32_t{1} << kSignalShift) - 1;
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
struct sigaction previousActions[std::size(kEndingSignals)];
bool installed = false;

void RemoveNoted()
{
    for (TNode* node = head.load(); node; node = node->next)
        if (node->used.exchange(0))
            unlink(node->path);
}

// Removes the noted files and gives `signal` to the action the program had.
void EndBy(int signal)
{
    RemoveNoted();
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
        if (kEndingSignals[i] == signal)
            sigaction(signal, &previousActions[i], nullptr);
    // Delivered now, or once the handler that calls this returns.
    raise(signal);
}

void OnEndingSignal(int signal)
{
    const int savedErrno = errno;
    std::uint32_t now = held.load();
    // Noted for the last holder, who ends the process when it lets go.
    while ((now & kCount) != 0 &&
           !held.compare_exchange_weak(now, (now & kCount) | static_cast<std::uint32_t>(signal) << kSignalShift)) {
    }
    if ((now & kCount) == 0)
        EndBy(signal);
    errno = savedErrno;
}

// Installed while a file is noted or the ending is held; under `changing`.
void Update()
{
    const bool needed = noted > 0 || (held.load() & kCount) > 0;
    if (needed == installed)
        return;
    installed = needed;
    if (!needed) {
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
            sigaction(kEndingSignals[i], &previousActions[i], nullptr);
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : kEndingSignals)
        sigaddset(&action.sa_mask, signal);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        sigaction(kEndingSignals[i], nullptr, &previousActions[i]);
        if (previousActions[i].sa_handler != SIG_IGN) // nohup's SIGHUP, a program's SIGPIPE stay ignored
            sigaction(kEndingSignals[i], &action, nullptr);
    }
}

} // namespace

void Add(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(changing);
    TNode* node = head.load();
    while (node && (node->used.load() || node->capacity <= path.size()))
        node = node->next;
    if (!node) {
        node = new TNode;
        node->capacity = path.size() + 1 < 256 ? 256 : path.size() + 1;
        node->path = new char[node->capacity];
        node->next = head.load();
        head.store(node);
    }
    std::memcpy(node->path, path.c_str(), path.size() + 1);
    node->used.store(1); // complete before the handler may read it
    ++noted;
    Update();
}

void Drop(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(changing);
    for (TNode* node = head.load(); node; node = node->next)
        if (node->used.load() && path == node->path) {
            node->used.store(0);
            --noted;
            Update();
            return;
        }
}

THoldEnding::THoldEnding()
{
    const std::lock_guard<std::mutex> lock(changing);
    held.fetch_add(1);
    Update();
}

THoldEnding::~THoldEnding()
{
    int signal = 0;
    {
        const std::lock_guard<std::mutex> lock(changing);
        std::uint32_t now = held.load();
        while (!held.compare_exchange_weak(now, (now & kCount) == 1 ? 0 : now - 1)) {
        }
        if ((now & kCount) == 1)
            signal = static_cast<int>(now >> kSignalShift);
        if (signal == 0)
            Update();
    }
    if (signal == 0)
        return;
    EndBy(signal);
    // Still here: the program's own action let it go on.
    const std::lock_guard<std::mutex> lock(changing);
    Update();
}

} // namespace TempFiles
