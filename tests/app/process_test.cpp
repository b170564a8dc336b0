// Process and its failures: a missing input is one error box and no output, the window
// staying as it was; a second run rewrites the output from the input.
#include "tests/app/apptest.h"

#include <QLineEdit>
#include <QTest>

#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Process is started by Enter or by a click on its button, and each run is judged by the recorded
// messages, the files on disk and the state of the form. The failure cases check that the input
// and the window survive as well as that the error is shown. Message recorders are made before the
// run they watch. The pipe test needs a second thread, since both ends of the pipe must be open at
// once.
TEST_F(MainWindowTest, AMissingInputShowsOneErrorBoxAndLeavesTheOutputAlone)
{
    // No value means that no output exists beforehand; the text stands for an older file that the
    // failed run must not touch.
    const std::optional<std::string> outputsBefore[] = {std::nullopt, "an older output\r\n"};
    for (const std::optional<std::string>& before : outputsBefore) {
        SCOPED_TRACE(before ? "with an output" : "without an output");
        std::filesystem::remove(Folder("output.po"));
        if (before)
            WriteFile(Folder("output.po"), *before);
        Type(Form1->feInput, "missing.po");
        // Taken after the older output is written and just before the run, so any difference found
        // later was made by Process.
        const auto files = Snapshot(dir_.Path());
        TMessages messages(TMessagePath::TaskDialog, noLibraries_.Path());

        PressKey(Qt::Key_Return);

        // The two counts together say that the only message is an error box, and the second guards
        // the index into Boxes below.
        ASSERT_EQ(messages.All().size(), 1u) << "one box, and no success message";
        ASSERT_EQ(messages.Boxes().size(), 1u);
        const TMessageBoxRequest& box = messages.Boxes()[0];
        EXPECT_EQ(box.Caption, "Ordinex");
        EXPECT_EQ(box.Type, mtError);
        EXPECT_EQ(box.Buttons, TMsgDlgButtons{mbOK});
        EXPECT_TRUE(box.Text.starts_with("Cannot open file ")) << box.Text;
        // Exactly one full stop: text ending in ".." would fail.
        EXPECT_TRUE(box.Text.ends_with(".") && !box.Text.ends_with("..")) << box.Text;
        EXPECT_NE(box.Text.find("missing.po"), std::string::npos) << box.Text;
        EXPECT_EQ(Snapshot(dir_.Path()), files) << "nothing made or changed";

        EXPECT_TRUE(Form1->Showing());
        EXPECT_TRUE(Native(Form1)->isVisible());
        EXPECT_EQ(Form1->feInput->GetFilename(), "missing.po");
        EXPECT_EQ(Form1->feOutput->GetFilename(), "output.po");
        EXPECT_EQ(qobject_cast<QLineEdit*>(Native(Form1->feInput->edFilename))->text(), "missing.po");
        EXPECT_EQ(qobject_cast<QLineEdit*>(Native(Form1->feOutput->edFilename))->text(), "output.po");
    }

    // Corrected, the same window processes.
    TMessages messages(TMessagePath::TaskDialog, noLibraries_.Path());
    // The last pass left its older output in place, so this run also has to replace an existing
    // file.
    Type(Form1->feInput, "default.po");
    PressKey(Qt::Key_Return);
    EXPECT_EQ(messages.All(), std::vector<TShownMessage>{ProcessedOK(TMessagePath::TaskDialog)});
    EXPECT_EQ(ReadFile(Folder("output.po")), Expected());
}

TEST_F(MainWindowTest, ProcessingAgainRewritesTheOutputFromTheInput)
{
    TMessages messages(TMessagePath::TaskDialog, noLibraries_.Path());
    QTest::mouseClick(Native(Form1->pbProcess), Qt::LeftButton);
    // Asserted, because the second run's comparison means little if the first one was already
    // wrong.
    ASSERT_EQ(ReadFile(Folder("output.po")), Expected());

    // Longer than the converted file, so that a rewrite which only overwrote would show.
    WriteFile(Folder("output.po"), "msgid \"changed\"\r\n" + Expected() + "tail\r\n");
    QTest::mouseClick(Native(Form1->pbProcess), Qt::LeftButton);
    EXPECT_EQ(ReadFile(Folder("output.po")), Expected());

    EXPECT_EQ(ReadFile(Folder("default.po")), Fixture(kCatalogue));
    // Two equal entries, one success message for each click.
    EXPECT_EQ(messages.All(), std::vector<TShownMessage>(2, ProcessedOK(TMessagePath::TaskDialog)));
}

// An output pipe whose reader goes away part-way is a write error in the error box; the
// window stays, and the input is unchanged.
TEST_F(MainWindowTest, AnOutputPipeClosedByItsReaderIsAWriteError)
{
    std::string big;
    // At least 4 MiB, far more than a pipe buffers, so Process still has data to write when the
    // reader closes its end.
    while (big.size() < 4 * 1024 * 1024)
        big += Fixture(kCatalogue);
    WriteFile(Folder("big.po"), big);
    const std::string fifo = Folder("reader.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading waits until a writer opens it, so done on this thread it would
    // block before Enter is ever pressed.
    std::thread reader([&] {
        const int fd = open(fifo.c_str(), O_RDONLY);
        char some[16];
        if (fd >= 0) {
            (void)!read(fd, some, sizeof some);
            // With the only reader gone, further writes to the pipe fail, which is the error
            // wanted here.
            close(fd);
        }
    });

    TMessages messages(TMessagePath::TaskDialog, noLibraries_.Path());
    Type(Form1->feInput, "big.po");
    Type(Form1->feOutput, "reader.fifo");
    PressKey(Qt::Key_Return);
    // Joined before the first ASSERT, which returns from the test on failure; destroying a thread
    // that is still joinable ends the program.
    reader.join();

    ASSERT_EQ(messages.Boxes().size(), 1u) << "one error box, no success message";
    EXPECT_EQ(messages.All().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].Caption, "Ordinex");
    EXPECT_EQ(messages.Boxes()[0].Text, "Stream write error.");
    EXPECT_TRUE(Form1->Showing());
    EXPECT_EQ(ReadFile(Folder("big.po")), big);
}

} // namespace
