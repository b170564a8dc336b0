#include "platform/ui/dispatch.h"

#include "platform/ui/application.h"

void ReportHandlerError(TObject* sender) noexcept
{
    try {
        if (Application)
            Application->HandleException(sender);
    } catch (...) {
        // the error box itself failed: nothing is left to tell
    }
}
