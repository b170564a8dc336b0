/*
 * Starts a helper process that holds the file, tied to it by two pipes. The constructor blocks
 * until the helper has written its first line or ended its output, so a test can rely on the file
 * being held. The destructor closes the helper's input to let it go, then waits for it.
 */
#include "tests/support/held_file_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/test_files.h"

THeldFile::THeldFile(const std::string& path, const std::string& access, const std::string& share)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE childIn = nullptr, childOut = nullptr, input = nullptr, output = nullptr;
    if (!CreatePipe(&childIn, &input, &inherit, 0) || !CreatePipe(&output, &childOut, &inherit, 0))
        throw std::runtime_error("no pipes for hold_file");
    // Were this end inherited, the helper would hold a writer to its own input and never see it
    // end.
    SetHandleInformation(input, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
    std::wstring line = L"\"" + PathOf(HOLD_FILE_PROGRAM).wstring() + L"\" " + PathOf(access).wstring() + L" " +
                        PathOf(share).wstring() + L" \"" + PathOf(path).wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childIn;
    startup.hStdOutput = childOut;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        nullptr, &startup, &process);
    // With the parent's copies closed, the read below ends if the helper exits without a line,
    // rather than waiting forever.
    CloseHandle(childIn);
    CloseHandle(childOut);
    // Stored before the start is checked, so the destructor closes it either way.
    input_ = input;
    if (!started) {
        CloseHandle(output);
        ADD_FAILURE() << "hold_file did not start";
        return;
    }
    CloseHandle(process.hThread);
    process_ = process.hProcess;
    // Its first line says whether it holds the file.
    std::string said;
    char c = 0;
    DWORD count = 0;
    while (ReadFile(output, &c, 1, &count, nullptr) && count == 1 && c != '\n')
        said += c;
    CloseHandle(output);
    if (said.ends_with('\r'))
        said.pop_back();
    EXPECT_EQ(said, "ready") << "hold_file " << access << ' ' << share << ' ' << path;
}

THeldFile::~THeldFile()
{
    CloseHandle(static_cast<HANDLE>(input_)); // ends the holder's input: it closes the file and exits
    if (process_) {
        // At most ten seconds, so a stuck helper cannot hang the tests.
        WaitForSingleObject(static_cast<HANDLE>(process_), 10000);
        CloseHandle(static_cast<HANDLE>(process_));
    }
}
