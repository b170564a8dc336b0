// Process into a pipe, which only POSIX systems have as a named file: a reader that goes
// away part-way is a write error in the error box.
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/app/apptest.h"

namespace {

// An output pipe whose reader goes away part-way is a write error in the error box; the
// window stays, and the input is unchanged.
TEST_F(MainWindowTest, AnOutputPipeClosedByItsReaderIsAWriteError)
{
    std::string big;
    while (big.size() < 4 * 1024 * 1024)
        big += Fixture(kCatalogue);
    WriteFile(Folder("big.po"), big);
    const std::string fifo = Folder("reader.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread reader([&] {
        const int fd = open(fifo.c_str(), O_RDONLY);
        char some[16];
        if (fd >= 0) {
            (void)!read(fd, some, sizeof some);
            close(fd);
        }
    });

    TMessages messages(TMessagePath::TaskDialog, noLibraries_.Path());
    Type(Form1->feInput, "big.po");
    Type(Form1->feOutput, "reader.fifo");
    PressKey(vkReturn);
    reader.join();

    ASSERT_EQ(messages.Boxes().size(), 1u) << "one error box, no success message";
    EXPECT_EQ(messages.All().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].caption, "Ordinex");
    EXPECT_EQ(messages.Boxes()[0].text, "Stream write error.");
    EXPECT_TRUE(Form1->Showing());
    EXPECT_EQ(ReadFile(Folder("big.po")), big);
}

} // namespace
