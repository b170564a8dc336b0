/*
 * Runs the program's life cycle on top of the widget-set layer: start the toolkit, show the main
 * form, loop until Terminate, then tear down. CreateForm passes each finished form to FormCreated,
 * which keeps the first as the main form, and Notification forgets it when it goes. Errors caught
 * elsewhere reach HandleException, which turns them into a message box through ShowException.
 */
#include "platform/ui/application.h"

#include <new>

#include "platform/rtl/rtlconsts.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/ws/wsforms.h"

// Made before main and never freed: handlers may report errors until the very end.
TApplication* Application = new TApplication(nullptr);

TClass TApplication::StaticClass()
{
    static const TClassInfo info = TPublished<TApplication, TComponent>("TApplication");
    return &info;
}

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

void TApplication::Initialize() { WSForms().Application().Initialize(); }

std::string TApplication::GetTitle() const
{
    if (!title_.empty())
        return title_;
    return WSForms().Application().ProgramName();
}

void TApplication::FormCreated(TComponent* form)
{
    // A failed cast leaves this null, so a component that is no form does not take the place and a
    // later form still can.
    if (!mainForm_)
        mainForm_ = dynamic_cast<TCustomForm*>(form);
}

void TApplication::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == mainForm_)
        mainForm_ = nullptr;
}

void TApplication::Run()
{
    if (mainForm_)
        SafeDispatch(mainForm_, [this] { mainForm_->Show(); });
    // Showing the main form can already lead to Terminate, in which case the loop is not entered.
    if (!terminated_)
        WSForms().Application().Run();
}

void TApplication::ProcessMessages() { WSForms().Application().ProcessMessages(); }

void TApplication::Terminate()
{
    terminated_ = true;
    WSForms().Application().Quit();
}

void TApplication::HandleException(TObject* /*sender*/)
{
    // Null outside a catch block, where there is nothing to report.
    std::exception_ptr error = std::current_exception();
    if (!error)
        return;
    // Rethrowing is how the type of the error is recovered; whatever does not derive from
    // std::exception gets a general text.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(Exception(SUnknownError));
    }
}

void TApplication::ShowException(const std::exception& error)
{
    std::string message = error.what(); // a library's own text, as it gives it
    if (const auto* known = dynamic_cast<const Exception*>(&error))
        message = known->message;
    else if (dynamic_cast<const std::bad_alloc*>(&error))
        message = SOutOfMemory;
    ShowMessageBox(MessageBoxRequest(GetTitle(), ExceptionDisplayText(message), mtError, {mbOK}));
}

void DoneApplication()
{
    // The forms go first, since their native controls belong to the toolkit that is finalized
    // next.
    Application->DestroyComponents();
    WSForms().Application().Finalize();
}
