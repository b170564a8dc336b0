// The installed program, used as a person would: under its own X server, the
// names typed into the window, Enter pressed, the message closed, Esc pressed.

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/x_session.h"
#include "tests/support/run_program.h"
#include "tests/support/test_files.h"

namespace {

// Points inside the two filename edits of the main window (its client origin is
// the window origin: there is no window manager to add a frame).
const std::string kInputX = "300", kInputY = "46";
const std::string kOutputX = "300", kOutputY = "74";

void ClickAndType(const std::string& display, const std::string& window, const std::string& x, const std::string& y,
                  const std::string& text)
{
    XDoTool(display, {"mousemove", "--window", window, x, y, "click", "1"});
    XDoTool(display, {"key", "--clearmodifiers", "ctrl+a"});
    XDoTool(display, {"type", "--delay", "10", text});
}

// The libraries mapped into a running process, by their paths.
std::string MappedFiles(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    return std::string(std::istreambuf_iterator<char>(maps), {});
}

} // namespace

// Started through a link with another name (as a menu or a packager's wrapper may), so
// that the caption can only be "Ordinex" if the program sets its title; while the window
// is open the 64-bit probe holds the kernel library from the program's private folder,
// and the window carries the program's icon.
TEST(InstalledProgram, ConvertsTheTypedNamesAndExitsOnEsc)
{
    TTempDir temp;
    const std::string prefix = temp / "prefix", work = temp / "work";
    TProgramRun install = RunProgram(ORDINEX_CMAKE, {"--install", ORDINEX_BUILD_DIR, "--prefix", prefix});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    ASSERT_EQ(RunProgram("/bin/mkdir", {work}).exitCode, 0);
    WriteFile(work + "/in.po", Fixture("sq.po"));
    const std::string link = temp / "po-renumber";
    ASSERT_EQ(RunProgram("/bin/ln", {"-s", prefix + "/bin/Ordinex", link}).exitCode, 0);

    TXServer server;
    ASSERT_FALSE(server.Display().empty());
    TBackgroundProcess program;
    program.Start({link}, work, server.Display());

    const std::string window = XDoTool(server.Display(), {"search", "--sync", "--onlyvisible", "--name", "^Ordinex$"});
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(XDoTool(server.Display(), {"getwindowname", window}), "Ordinex");
    EXPECT_NE(MappedFiles(program.Pid()).find(prefix + "/lib/ordinex/kernel32.so"), std::string::npos)
        << MappedFiles(program.Pid());
    TProgramRun icon = RunProgram("/usr/bin/env",
                                  {"DISPLAY=" + server.Display(), "xprop", "-id", window, "_NET_WM_ICON"});
    EXPECT_EQ(icon.exitCode, 0) << icon.err;
    EXPECT_NE(icon.out.find("Icon (16 x 16)"), std::string::npos) << icon.out.substr(0, 200);
    ClickAndType(server.Display(), window, kInputX, kInputY, "in.po");
    ClickAndType(server.Display(), window, kOutputX, kOutputY, "out.po");
    XDoTool(server.Display(), {"key", "Return"});

    const std::string message = XDoTool(server.Display(),
                                        {"search", "--sync", "--onlyvisible", "--name", "^Information$"});
    ASSERT_FALSE(message.empty()) << "no message window appeared";
    EXPECT_EQ(ReadFile(work + "/out.po"), Fixture("expected/sq.po"));
    EXPECT_EQ(ReadFile(work + "/in.po"), Fixture("sq.po"));

    // Close the message with its button's key, then the program with Esc.
    XDoTool(server.Display(), {"mousemove", "--window", message, "10", "10"});
    XDoTool(server.Display(), {"key", "Return"});
    XDoTool(server.Display(), {"mousemove", "--window", window, "20", "120"});
    XDoTool(server.Display(), {"key", "Escape"});
    EXPECT_EQ(program.WaitForExit(15000), std::optional<int>(0));
}

// What an install leaves for the desktop and the shell: the desktop entry, the metainfo that
// software centres list programs from (valid and naming that entry), and the manual page of
// ordinex-convert made from its own help.
TEST(InstalledProgram, InstallsDesktopMetadataAndTheManualPage)
{
    TTempDir temp;
    const std::string prefix = temp / "prefix";
    TProgramRun install = RunProgram(ORDINEX_CMAKE, {"--install", ORDINEX_BUILD_DIR, "--prefix", prefix});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    const std::string metainfo = prefix + "/share/metainfo/org.ordinex.Ordinex.metainfo.xml";
    ASSERT_TRUE(Exists(metainfo));
    TProgramRun validate = RunProgram("/usr/bin/appstreamcli", {"validate", "--no-net", metainfo});
    EXPECT_EQ(validate.exitCode, 0) << validate.out << validate.err;
    const std::string text = ReadFile(metainfo);
    EXPECT_NE(text.find("<launchable type=\"desktop-id\">ordinex.desktop</launchable>"), std::string::npos);
    EXPECT_TRUE(Exists(prefix + "/share/applications/ordinex.desktop"));
    EXPECT_TRUE(Exists(prefix + "/share/icons/hicolor/48x48/apps/ordinex.png"));
    const std::string page = ReadFile(prefix + "/share/man/man1/ordinex-convert.1");
    EXPECT_NE(page.find(".TH ORDINEX-CONVERT \"1\""), std::string::npos);
    EXPECT_NE(page.find(std::string("ordinex-convert ") + ORDINEX_VERSION), std::string::npos);
    EXPECT_NE(page.find("\\-\\-in\\-place"), std::string::npos);
    EXPECT_NE(page.find(".SH \"FILES AND SAFETY\""), std::string::npos);
}
