// Ordinex: renumbers the %s, %d and %c placeholders of a translation catalogue.

#include "app/Main_U.h"
#include "app/OrdinexModules.h"
#include "platform/ui/application.h"

int main()
{
    RunStartUpSteps(OrdinexModules());
    Application->Initialize();
    Application->SetMainFormOnTaskBar(true);
    Application->SetTitle("Ordinex");
    Application->CreateForm(Form1);
    Application->Run();
    DoneApplication();
    RunShutDownSteps(OrdinexModules());
    return 0;
}
