#pragma once
// Handlers the layer dispatches (clicks, keys, focus, text changes, notifications)
// run guarded: an error they raise goes to the application's default error reporting
// and never into the toolkit's event loop.

class TObject;

// Hands the error being handled to Application->HandleException(sender). Call it only
// inside a catch block; it never throws.
void ReportHandlerError(TObject* sender) noexcept;

template <class F> void SafeDispatch(TObject* sender, F&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        ReportHandlerError(sender);
    }
}
