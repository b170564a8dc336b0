/*
 * Runs programs through CreateProcessW, which takes all arguments as one quoted line. RunProgram
 * and RunProgramWide differ only in how their arguments become UTF-16 and meet in RunCommandLine,
 * which sends output to temporary files and reads them after the process has ended. StartProgram
 * instead returns an id and keeps the process handle in the map `started`, where EndProgram and
 * WaitForProgram look it up. WaitForProgram closes and removes that handle, so it comes last and
 * once for each id. The map has no lock, so these calls must not overlap between threads.
 */
#include "tests/support/run_program_win32.h"

#include <windows.h>
#include <cwchar>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace {

// Goes through a path only for its conversion from UTF-8; arguments and environment variables,
// which need not be paths, use it too.
std::wstring WideOf(const std::string& utf8) { return PathOf(utf8).wstring(); }

// One argument as the C run-time's parser reads it back: quoted, with the
// backslashes before a quote (or before the closing one) doubled.
void AppendQuoted(std::wstring& line, const std::wstring& arg)
{
    // Quotes are written even around an empty argument, which would otherwise vanish from the
    // line.
    line += L'"';
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote: a\"b has one there, so 2 * 1 + 1 = 3
        // are written, giving "a\\\"b". Before another character they stay as they are.
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

// A file the child writes to through an inherited handle, gone when closed.
class TCapture {
public:
    // GetTempFileNameW already creates the file to reserve its name, so CREATE_ALWAYS opens it
    // anew. The handle must be inheritable for the child to write through it.
    TCapture()
    {
        wchar_t folder[MAX_PATH + 1], name[MAX_PATH + 1];
        if (!GetTempPathW(MAX_PATH + 1, folder) || !GetTempFileNameW(folder, L"out", 0, name))
            throw std::runtime_error("no temporary file for a program's output");
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        handle_ = CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE)
            throw std::runtime_error("cannot open a temporary file for a program's output");
    }
    ~TCapture() { CloseHandle(handle_); }
    TCapture(const TCapture&) = delete;
    TCapture& operator=(const TCapture&) = delete;

    HANDLE Handle() const { return handle_; }
    std::string Text() const
    {
        std::string text;
        // The child's inherited handle moves the same file position, which stands behind the
        // output once the child has written.
        SetFilePointer(handle_, 0, nullptr, FILE_BEGIN);
        char block[4096];
        DWORD count = 0;
        while (ReadFile(handle_, block, sizeof block, &count, nullptr) && count > 0)
            text.append(block, count);
        return text;
    }

private:
    HANDLE handle_;
};

std::wstring CommandLine(const std::string& program, const std::vector<std::wstring>& args)
{
    std::wstring line;
    // CreateProcessW gets no separate program name and takes it from the start of this line; the
    // quotes keep a path with spaces whole.
    AppendQuoted(line, WideOf(program));
    for (const std::wstring& arg : args) {
        line += L' ';
        AppendQuoted(line, arg);
    }
    return line;
}

// This process's environment with `added` (NAME=value) in place of the same
// names', as CreateProcessW takes it; empty where nothing is added, for the
// child to inherit this process's own.
std::wstring EnvironmentBlock(const std::vector<std::string>& added)
{
    if (added.empty())
        return {};
    std::vector<std::wstring> variables;
    if (wchar_t* const strings = GetEnvironmentStringsW()) {
        // The strings lie one after another, each with its own null, and an empty one ends them.
        for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1)
            variables.emplace_back(entry);
        FreeEnvironmentStringsW(strings);
    }
    for (const std::string& variable : added) {
        const std::wstring wide = WideOf(variable);
        const std::wstring name = wide.substr(0, wide.find(L'=') + 1);
        // Windows ignores case in variable names: Path=C:\x replaces PATH=, while the '=' in the
        // compared part keeps PATHEXT= from matching.
        std::erase_if(variables,
                      [&](const std::wstring& old) { return _wcsnicmp(old.c_str(), name.c_str(), name.size()) == 0; });
        variables.push_back(wide);
    }
    std::wstring block;
    for (const std::wstring& variable : variables)
        block += variable + L'\0';
    // Each variable ends in a null and the block in one more: A=1 and B=2 give A=1\0B=2\0\0.
    return block + L'\0';
}

std::wstring CommandLine(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::wstring> wide;
    for (const std::string& arg : args)
        wide.push_back(WideOf(arg));
    return CommandLine(program, wide);
}

// The programs StartProgram started, until WaitForProgram.
std::map<pid_t, HANDLE> started;

// Takes the line by value because CreateProcessW may write into the buffer it is given.
TProgramRun RunCommandLine(std::wstring line, const TProgramOptions& options)
{
    TCapture out, err;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const std::wstring inputName = options.input.empty() ? L"NUL" : WideOf(options.input);
    const HANDLE input = CreateFileW(inputName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                     OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + options.input + " for a program's input");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = out.Handle();
    startup.hStdError = err.Handle();
    PROCESS_INFORMATION process{};
    const std::wstring folder = WideOf(options.folder);
    std::wstring environment = EnvironmentBlock(options.environment);
    // Handles must be inherited (TRUE) for the standard handles to reach the child. The local
    // `started` hides the map of that name here.
    const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT,
                                        environment.empty() ? nullptr : environment.data(),
                                        options.folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    CloseHandle(input);
    TProgramRun run;
    // A program that cannot be started gives exitCode -1 and no output, where StartProgram throws.
    if (!started)
        return run;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    // The code is unsigned: a process ended by an access violation, 0xC0000005, shows here as
    // -1073741819.
    if (GetExitCodeProcess(process.hProcess, &code))
        run.exitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.out = out.Text();
    run.err = err.Text();
    return run;
}

} // namespace

TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const TProgramOptions& options)
{
    return RunCommandLine(CommandLine(program, args), options);
}

TProgramRun RunProgramWide(const std::string& program, const std::vector<std::wstring>& args,
                           const TProgramOptions& options)
{
    return RunCommandLine(CommandLine(program, args), options);
}

pid_t StartProgram(const std::string& program, const std::vector<std::string>& args, const TProgramOptions& options)
{
    std::wstring line = CommandLine(program, args);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE none = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                    OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    // One handle, open for reading and writing, serves all three streams: input is at its end at
    // once, and output is dropped.
    startup.hStdInput = startup.hStdOutput = startup.hStdError = none;
    PROCESS_INFORMATION process{};
    const std::wstring folder = WideOf(options.folder);
    std::wstring environment = EnvironmentBlock(options.environment);
    const BOOL made = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                     CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT,
                                     environment.empty() ? nullptr : environment.data(),
                                     options.folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    CloseHandle(none);
    if (!made)
        throw std::runtime_error("cannot start " + program);
    CloseHandle(process.hThread);
    const pid_t id = static_cast<pid_t>(process.dwProcessId);
    // The open handle also keeps Windows from giving the id to another process before
    // WaitForProgram is done with it.
    started[id] = process.hProcess;
    return id;
}

// A process ended this way has exit code 9, which WaitForProgram returns; that call is still
// needed to close the handle. An id not in the map makes at() throw std::out_of_range.
void EndProgram(pid_t child) { TerminateProcess(started.at(child), 9); }

int WaitForProgram(pid_t child)
{
    const HANDLE process = started.at(child);
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    started.erase(child);
    return static_cast<int>(code);
}
