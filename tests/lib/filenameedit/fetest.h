#pragma once
// Helpers of the filename edit tests: a scratch folder, the working folder put back
// after a test, file dialogs answered by the test, and a field to browse from.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/QMXFilenameEdit_U.h"
#include "platform/ui/dialogs.h"
#include "tests/support/controltest.h"
#include "tests/support/test_files.h"

// A new empty folder, removed with its contents; Path() is its real path (no symbolic
// links), as the working folder reports it.
class TScratchFolder {
public:
    TScratchFolder();
    const std::string& Path() const { return path_; }
    std::string Sub(const std::string& name) const { return path_ + "/" + name; }
    // Makes the folder name below this one and returns its path.
    std::string MakeFolder(const std::string& name) const;

private:
    TTempDir dir_;
    std::string path_;
};

// Puts the process's working folder back when the test is done with it.
class TWorkingFolderRestorer {
public:
    TWorkingFolderRestorer();
    ~TWorkingFolderRestorer();
    TWorkingFolderRestorer(const TWorkingFolderRestorer&) = delete;
    TWorkingFolderRestorer& operator=(const TWorkingFolderRestorer&) = delete;
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

// What a file dialog held when it was shown.
struct TDialogCall {
    bool Save = false;
    std::string FileName, InitialDir, Filter, DefaultExt;
    int FilterIndex = 0;
    TOpenOptions Options;
};

// Answers every file dialog with answer (true confirms) while it lives, keeping what
// each one held when shown.
class TDialogAnswers {
public:
    explicit TDialogAnswers(std::function<bool(TOpenDialog&)> answer);
    ~TDialogAnswers();
    TDialogAnswers(const TDialogAnswers&) = delete;
    TDialogAnswers& operator=(const TDialogAnswers&) = delete;
    std::vector<TDialogCall> Calls;
};

// The process's working folder, as the file system reports it.
std::string CurrentFolder();

// A field of each kind, its changes counted, the working folder put back afterwards.
class BrowseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fe_.reset(Create<TQMXFilenameEdit>(nullptr));
        fe_->OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, fe_.get());
            ++changes_;
        };
    }

    TWorkingFolderRestorer restorer_;
    TScratchFolder scratch_;
    TOwned<TQMXFilenameEdit> fe_;
    int changes_ = 0;
};
