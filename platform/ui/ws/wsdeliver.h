#pragma once
// Calls into the layer from a widgetset's event dispatch (Qt's event loop, a window
// procedure). The layer reports its handlers' errors itself; this only keeps anything
// that still escapes out of the toolkit's dispatch.

template <class F> void Deliver(F&& call) noexcept
{
    try {
        call();
    } catch (...) {
    }
}
