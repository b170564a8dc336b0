/*
 * Ties the process-wide state that the tests touch, the working folder and the file dialog hook,
 * to the lifetime of objects, so each is put back or cleared even when a test stops early.
 */
#include "tests/lib/filenameedit/fetest.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TScratchFolder::TScratchFolder() { path_ = fs::canonical(dir_.Path()).string(); }

std::string TScratchFolder::MakeFolder(const std::string& name) const
{
    std::string folder = Sub(name);
    fs::create_directories(folder);
    return folder;
}

TWorkingFolderRestorer::TWorkingFolderRestorer() : folder_(CurrentFolder()) {}

TWorkingFolderRestorer::~TWorkingFolderRestorer() { fs::current_path(folder_); }

TDialogAnswers::TDialogAnswers(std::function<bool(TOpenDialog&)> answer)
{
    SetFileDialogHook([this, answer](TOpenDialog& dialog) {
        // Recorded before answer runs, so the entry shows the dialog as presented, whatever answer
        // changes in it.
        Calls.push_back({dynamic_cast<TSaveDialog*>(&dialog) != nullptr, dialog.GetFileName(), dialog.GetInitialDir(),
                         dialog.GetFilter(), dialog.GetDefaultExt(), dialog.GetFilterIndex(), dialog.GetOptions()});
        return answer(dialog);
    });
}

TDialogAnswers::~TDialogAnswers() { SetFileDialogHook({}); }

std::string CurrentFolder() { return fs::current_path().string(); }
