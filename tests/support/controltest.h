#pragma once
// Helpers of the control tests: templates for test classes, recorded message boxes,
// shown forms, and the natives (tests/support/nativetest.h).

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "tests/support/nativetest.h"

// Gives className the template text while it lives.
class TTestTemplate {
public:
    TTestTemplate(std::string className, const std::string& text);
    ~TTestTemplate();
    TTestTemplate(const TTestTemplate&) = delete;
    TTestTemplate& operator=(const TTestTemplate&) = delete;

private:
    std::string className_;
};

// Answers every message box with OK and keeps what each one was asked to show.
class TMessageBoxRecorder {
public:
    TMessageBoxRecorder();
    ~TMessageBoxRecorder();
    std::vector<TMessageBoxRequest> Requests;
};

// Owns a component created in a test, freed with it.
template <class T> using TOwned = std::unique_ptr<T>;

// Closes every modal window the toolkit shows, from a timer while it lives, keeping what
// each one showed; a wrong window then fails a test rather than hanging it.
class TModalCloser {
public:
    TModalCloser();
    std::vector<TModalWindow> Shown;

private:
    TTicker ticker_;
};

// Shows the form and waits until its window is active (keys and focus need that).
void ShowActive(TCustomForm* form);
