/*
 * Turns the platform frame's loaded and visibility changes into the events OnLoaded, OnShow and
 * OnHide. Each override calls the platform first and then stops in design mode. Events without a
 * handler are skipped.
 */
#include "lib/QMXFrames.h"

#include "platform/ui/dispatch.h"

TClass TQMXFrame::StaticClass()
{
    static const TClassInfo info = TPublished<TQMXFrame, TFrame>("TQMXFrame")
                                       .Event("OnLoaded", &TQMXFrame::OnLoaded)
                                       .Event("OnShow", &TQMXFrame::OnShow)
                                       .Event("OnHide", &TQMXFrame::OnHide);
    return &info;
}

void TQMXFrame::Loaded()
{
    TFrame::Loaded();
    if (!Designing())
        DoLoaded();
}

void TQMXFrame::DoLoaded()
{
    if (OnLoaded)
        OnLoaded(this);
}

void TQMXFrame::ShowingChanged()
{
    TFrame::ShowingChanged();
    if (Designing())
        return;
    // DoShow and DoHide are virtual, so a derived frame can act here without using the events;
    // overrides that skip the base method suppress the event.
    if (Showing())
        SafeDispatch(this, [this] { DoShow(); });
    else
        SafeDispatch(this, [this] { DoHide(); });
}

void TQMXFrame::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TQMXFrame::DoHide()
{
    if (OnHide)
        OnHide(this);
}

namespace {

void RegisterQMXFrames() { RegisterClass(TQMXFrame::StaticClass()); }

} // namespace

const TModuleSteps QMXFramesModule{"QMXFrames", RegisterQMXFrames, nullptr};
