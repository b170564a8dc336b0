/*
 * Publishes an action's properties and event under their text names and runs its handler on
 * request.
 */
#include "platform/ui/actnlist.h"

TClass TAction::StaticClass()
{
    static const TClassInfo info = TPublished<TAction, TComponent>("TAction")
                                       .String("Caption", &TAction::GetCaption, &TAction::SetCaption)
                                       .String("Category", &TAction::GetCategory, &TAction::SetCategory)
                                       .Boolean("Enabled", &TAction::GetEnabled, &TAction::SetEnabled)
                                       .Boolean("Visible", &TAction::GetVisible, &TAction::SetVisible)
                                       .Event("OnExecute", &TAction::OnExecute);
    return &info;
}

bool TAction::Execute()
{
    // Visibility plays no part: a hidden action still runs. An exception from the handler passes
    // on to the caller.
    if (!enabled_ || !OnExecute)
        return false;
    OnExecute(this);
    return true;
}
