#pragma once
// The application object: its forms, its event loop and its default error reporting.

#include <exception>
#include <string>

#include "platform/ui/classes.h"
#include "platform/ui/forms.h"

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* owner);
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    // Starts the toolkit, given only the program's name (not the command line).
    void Initialize();
    bool GetMainFormOnTaskBar() const { return mainFormOnTaskBar_; }
    // Every top-level window has its own task-bar entry here; kept for the setting only.
    void SetMainFormOnTaskBar(bool value) { mainFormOnTaskBar_ = value; }
    // The program's name until set.
    std::string GetTitle() const;
    void SetTitle(const std::string& title) { title_ = title; }
    TCustomForm* GetMainForm() const { return mainForm_; }

    // Makes a form owned by the application; the first one made is the main form. The
    // reference is set before the form is built, so its own handlers may use it.
    template <class T> void CreateForm(T*& reference);

    // Shows the main form and runs the event loop until Terminate (the main form's close).
    void Run();
    void ProcessMessages();
    void Terminate();
    bool GetTerminated() const { return terminated_; }

    // The default error reporting, for the error being handled (inside a catch block).
    void HandleException(TObject* sender);
    // An error-icon message box captioned with the title, showing the message with the
    // period rule (ExceptionDisplayText); the program goes on.
    void ShowException(const std::exception& error);

    void Notification(TComponent* component, TOperation operation) override;

private:
    void FormCreated(TComponent* form);

    std::string title_;
    bool mainFormOnTaskBar_ = false;
    bool terminated_ = false;
    TCustomForm* mainForm_ = nullptr;
};

extern TApplication* Application;

// Frees the application's forms and the toolkit, at the end of the program.
void DoneApplication();

template <class T> void TApplication::CreateForm(T*& reference)
{
    T* form = new T(this);
    reference = form;
    try {
        FinishConstruction(form, T::StaticClass());
    } catch (...) {
        reference = nullptr;
        throw;
    }
    FormCreated(form);
}
