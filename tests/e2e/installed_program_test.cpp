// The installed program, used as a person would: under its own X server, the
// names typed into the window, Enter pressed, the message closed, Esc pressed.

#include "tests/convert/run_program.h"
#include "tests/convert/test_files.h"
#include "tests/e2e/x_session.h"

#include <gtest/gtest.h>

namespace {

// Points inside the two filename edits of the main window (its client origin is
// the window origin: there is no window manager to add a frame).
const std::string kInputX = "300", kInputY = "46";
const std::string kOutputX = "300", kOutputY = "74";

void ClickAndType(const std::string& display, const std::string& window, const std::string& x,
                  const std::string& y, const std::string& text)
{
    XDoTool(display, {"mousemove", "--window", window, x, y, "click", "1"});
    XDoTool(display, {"key", "--clearmodifiers", "ctrl+a"});
    XDoTool(display, {"type", "--delay", "10", text});
}

} // namespace

TEST(InstalledProgram, ConvertsTheTypedNamesAndExitsOnEsc)
{
    TTempDir temp;
    const std::string prefix = temp / "prefix", work = temp / "work";
    TProgramRun install = RunProgram(ORDINEX_CMAKE, {"--install", ORDINEX_BUILD_DIR, "--prefix", prefix});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    ASSERT_EQ(RunProgram("/bin/mkdir", {work}).exitCode, 0);
    WriteFile(work + "/in.po", Fixture("sq.po"));

    TXServer server;
    ASSERT_FALSE(server.Display().empty());
    TBackgroundProcess program;
    program.Start({prefix + "/bin/Ordinex"}, work, server.Display());

    const std::string window = XDoTool(server.Display(), {"search", "--sync", "--onlyvisible", "--name", "^Ordinex$"});
    ASSERT_FALSE(window.empty());
    ClickAndType(server.Display(), window, kInputX, kInputY, "in.po");
    ClickAndType(server.Display(), window, kOutputX, kOutputY, "out.po");
    XDoTool(server.Display(), {"key", "Return"});

    const std::string message =
        XDoTool(server.Display(), {"search", "--sync", "--onlyvisible", "--name", "^Information$"});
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

// The manual page of ordinex-convert is made from its own help and installed.
TEST(InstalledProgram, HasTheManualPageOfTheCommand)
{
    TTempDir temp;
    const std::string prefix = temp / "prefix";
    TProgramRun install = RunProgram(ORDINEX_CMAKE, {"--install", ORDINEX_BUILD_DIR, "--prefix", prefix});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    const std::string page = ReadFile(prefix + "/share/man/man1/ordinex-convert.1");
    EXPECT_NE(page.find(".TH ORDINEX-CONVERT \"1\""), std::string::npos);
    EXPECT_NE(page.find("ordinex-convert 1.0.0"), std::string::npos);
    EXPECT_NE(page.find("\\-\\-in\\-place"), std::string::npos);
    EXPECT_NE(page.find(".SH \"FILES AND SAFETY\""), std::string::npos);
}
