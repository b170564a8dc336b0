/*
 * Installs template texts and the message box hook in constructors and clears them in destructors.
 * Clearing does not restore an earlier setting, so two objects for the same class name, or two
 * recorders, must not overlap.
 */
#include "tests/support/controltest.h"

#include <gtest/gtest.h>

#include "platform/ui/templateloader.h"

TTestTemplate::TTestTemplate(std::string className, const std::string& text) : className_(std::move(className))
{
    SetTemplateSourceForTesting(className_, text);
}

TTestTemplate::~TTestTemplate() { SetTemplateSourceForTesting(className_, std::nullopt); }

TMessageBoxRecorder::TMessageBoxRecorder()
{
    SetMessageBoxHook([this](const TMessageBoxRequest& request) {
        Requests.push_back(request);
        return mrOk;
    });
}

TMessageBoxRecorder::~TMessageBoxRecorder() { SetMessageBoxHook({}); }

TModalCloser::TModalCloser()
    : ticker_([this] {
          if (std::optional<TModalWindow> shown = ActiveModalWindow()) {
              // Copied before the close, while the window is still there to describe.
              Shown.push_back(*shown);
              CloseActiveModalWindow();
          }
      })
{}

void ShowActive(TCustomForm* form)
{
    form->Show();
    ASSERT_TRUE(ActivateAndWait(form)) << form->GetName();
}
