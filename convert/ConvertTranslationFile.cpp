#include "convert/ConvertTranslationFile.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "convert/FlushBehind.h"
#include "convert/RenumberPlaceholders.h"
#include "platform/rtl/backups.h"
#include "platform/rtl/filestream.h"
#include "platform/rtl/format.h"
#include "platform/rtl/paths.h"
#include "platform/rtl/rtlconsts.h"
#include "platform/rtl/sysutils.h"

namespace {

// The input, read whole where it is small, and the output opened with the
// converted text written to it, not yet committed.
struct TWritten {
    TByteBuffer text;
    std::unique_ptr<TFileStream> stream;
    // The input read a part at a time while the output is written, open
    // until the output is committed: then `text` is empty.
    std::unique_ptr<TFileStream> input;
    std::uint64_t inputSize = 0; // a regular input's, as opened
};

// A regular input from this size on, and one of unknown size, is read a part
// at a time; a smaller one whole, which spares the thread the writing of
// parts needs.
constexpr std::uint64_t kStreamedFrom = std::uint64_t{1} << 20;

// Keeps the old text of `file`, which `old` (writing over it) reads, under
// `name`, flushed, before the new text takes the file's name: an earlier
// backup there is replaced only by a whole one, and none is more open to
// others than the file. Copied a part at a time; `old` then reads from the
// start again.
void KeepBackup(const std::string& name, const std::string& file, TFileStream& old, std::uint64_t size)
{
    const bool made = PrepareBackupName(name, file);
    try {
        TFileStream backup(name, TFileMode::fmCreate);
        if (backup.WritesInPlace())
            backup.Reserve(size);
        constexpr std::size_t kPart = std::size_t{1} << 20;
        const std::unique_ptr<char[]> part(new char[kPart]);
        while (const std::size_t got = old.Read(part.get(), kPart))
            backup.WriteBuffer(part.get(), got);
        backup.Commit();
        old.ReadAgain();
    } catch (const EWriteError& e) { // said of the backup, not of the output
        if (made)
            DropPreparedBackup(name, false);
        throw EStreamError(ExpandFileName(name) + ": " + e.message);
    } catch (...) {
        if (made)
            DropPreparedBackup(name, false);
        throw;
    }
    if (made)
        DropPreparedBackup(name, true);
}

// An existing regular output as it is before it is opened for writing (its
// lock would refuse a reader then), or none for a new one.
struct TOldOutput {
    TFileIdentity file;
    std::exception_ptr unread; // why it could not be read, should it exist
};

TOldOutput OpenOldOutput(const std::string& path)
{
    TOldOutput old;
    try {
        old.file = TFileStream(path, TFileMode::fmOpenRead).Identity();
    } catch (const EFOpenError&) {
        old.unread = std::current_exception();
    }
    return old;
}

TWritten WriteConverted(const TCatalogueFile& input, const TCatalogueFile& output, const TConversionOptions& options)
{
    TWritten written;
    TLoadedText loaded;
    bool intoItself = false, whole = false;
    {
        auto stream = input.standardStream ? std::make_unique<TFileStream>(TStandardStream::ssInput)
                                           : std::make_unique<TFileStream>(input.path, TFileMode::fmOpenRead);
        // Where the output's name leads to the input now, the text is that
        // file's: the output must still be that file, as it is read.
        intoItself = !output.standardStream && stream->AlsoNamed(output.path);
        loaded = stream->Loaded();
        written.inputSize = loaded.file.size;
        whole = loaded.file.identity != TFileIdentity{} && loaded.file.size < kStreamedFrom;
        if (intoItself) {
            // Read through the output's own handle once it is open: this
            // reader's lock (or share mode) would refuse the writer's.
        } else if (whole) {
            stream->ReadToEnd(written.text);
        } else {
            written.input = std::move(stream);
        }
    }
    const bool backup = !options.backupSuffix.empty() && !output.standardStream && !NamesNonRegularFile(output.path);
    std::optional<TOldOutput> old;
    if (backup)
        old = OpenOldOutput(output.path);
    // Opened once the input is read and closed: they may be one file, which
    // another program may have saved meanwhile (ConfirmWritesOver refuses it then).
    written.stream = output.standardStream ? std::make_unique<TFileStream>(TStandardStream::ssOutput)
                                           : std::make_unique<TFileStream>(output.path, TFileMode::fmCreate);
    // Refused unless it opened the file read, as it was, before its text is
    // read again or anything is made from it. The output may turn out to be
    // the input after all: read through its handle too then.
    const bool textRead = whole && !intoItself;
    if (written.stream->ConfirmWritesOver(loaded) && !intoItself) {
        intoItself = true;
        written.input.reset();
    }
    // A text read only once has no length before it is written, which an
    // overwrite in place reserves first: it waits beside the file instead.
    if (written.input && written.stream->WritesInPlace() && !written.input->ReadsAgain())
        (void)written.stream->WriteBesideFirst();
    if (old && written.stream->Identity() != TFileIdentity{}) { // an existing regular file
        if (old->unread)
            std::rethrow_exception(old->unread);
        if (written.stream->Identity() != old->file)
            throw EStreamError(Format(SReplacedMeanwhile, {ExpandFileName(output.path)}));
        KeepBackup(output.path + options.backupSuffix, output.path, *written.stream, written.stream->OpenedSize());
    }
    if (intoItself && whole && !textRead)
        written.stream->ReadToEnd(written.text);
    if (written.input && written.stream->WritesInPlace() && !written.input->ReadsAgain()) {
        // Space is reserved before a file is overwritten in place, for the
        // whole text, which an input read only once gives only whole (where
        // no file beside can hold it first).
        written.input->ReadToEnd(written.text);
        written.input.reset();
        whole = true;
    }
    // Written while it is renumbered: the disk is busy meanwhile, not after.
    if (written.input)
        RenumberPlaceholders(*written.input, *written.stream, options);
    else if (intoItself && !whole)
        RenumberPlaceholders(*written.stream, *written.stream, options);
    else
        RenumberPlaceholders(written.text.view(), *written.stream, options);
    return written;
}

// Files converted onto themselves whose new text waits beside them, in
// groups that go through two stages behind while the next files are
// converted, so that the disk and the processor work at the same time: the
// contents flushed, then each file renamed over its name and each folder
// flushed once. A file is done when its folder's flush is. Failures are told
// in the order of the files.
class TInPlaceGroups {
public:
    // `total`: the files to come, added with indexes below it.
    TInPlaceGroups(const TConversionFailed& failed, std::size_t total) : failed_(failed), total_(total) {}

    bool Empty() const { return filling_.files.empty() && flushing_.files.empty() && renamed_.files.empty(); }

    void Add(std::size_t index, TWritten written)
    {
        bytes_ += written.inputSize;
        written.text = TByteBuffer(); // the groups hold streams, not texts
        filling_.files.push_back({index, std::move(written), nullptr});
        // To the disk from now on, the caller's thread spared the handing over.
        behind_.Send(*filling_.files.back().written.stream);
        // Towards the end each group about halves, so that the last flushes,
        // which nothing hides, are short.
        const std::size_t after = total_ - index - 1;
        if (filling_.files.size() >= std::min(kFiles, std::max(kLeast, after)) || bytes_ >= kBytes)
            Step();
    }

    // A file not added, failed.
    void Failed(std::size_t index, const std::exception_ptr& error)
    {
        failures_.emplace(index, error);
        Tell();
    }

    // Puts every file added in place. The last files' contents are flushed
    // while those before them wait, and one flush of a folder serves both.
    void FinishAll()
    {
        behind_.Wait();
        Complete(renamed_.files, renamed_.folders);
        for (TPending& file : filling_.files)
            behind_.Flush(*file.written.stream, file.error);
        behind_.Wait();
        std::deque<TFolder> folders;
        Rename(flushing_.files, folders);
        Rename(filling_.files, folders);
        behind_.Wait();
        Complete(flushing_.files, folders);
        Complete(filling_.files, folders);
        renamed_ = TGroup();
        flushing_ = TGroup();
        filling_ = TGroup();
        bytes_ = 0;
        Tell();
    }

private:
    static constexpr std::size_t kFiles = 128;                       // in each group: three open at once
    static constexpr std::size_t kLeast = 8;                         // in each group, but the last
    static constexpr std::uint64_t kBytes = std::uint64_t{48} << 20; // in each group, not yet flushed
    static constexpr std::size_t kFlushers = 16;                     // flushes at once: each waits on the disk

    // A rename refused at the end turns the replace into an overwrite in
    // place, which reads the old text back from the file the stream holds.
    struct TPending {
        std::size_t index;
        TWritten written;         // its stream none once failed
        std::exception_ptr error; // of its content's flush
    };
    struct TFolder {
        std::string name;
        std::exception_ptr error;
    };
    // The threads behind hold the elements: never moved while they do.
    struct TGroup {
        std::deque<TPending> files;
        std::deque<TFolder> folders; // flushed once the files are renamed
    };

    // Each group one stage on, once the threads behind are done with them.
    void Step()
    {
        behind_.Wait();
        Complete(renamed_.files, renamed_.folders);
        Rename(flushing_.files, flushing_.folders);
        renamed_ = std::move(flushing_);
        // Written: their contents flushed behind, several at once (the disk
        // has had them since Add): flushed one by one, each would wait for
        // its own commit to the disk.
        flushing_ = std::move(filling_);
        filling_ = TGroup();
        bytes_ = 0;
        for (TPending& file : flushing_.files)
            behind_.Flush(*file.written.stream, file.error);
        Tell();
    }

    // Flushed: each file renamed, and each folder flushed once behind.
    void Rename(std::deque<TPending>& files, std::deque<TFolder>& folders)
    {
        for (TPending& file : files) {
            if (file.error)
                Fail(file, file.error);
            else
                PutInPlace(file);
        }
        for (TPending& file : files) {
            if (!file.written.stream)
                continue;
            const std::string name = file.written.stream->FlushedFolder();
            if (name.empty() ||
                std::any_of(folders.begin(), folders.end(), [&](const TFolder& folder) { return folder.name == name; }))
                continue;
            folders.push_back({name, nullptr});
            behind_.FlushFolder(*file.written.stream, folders.back().error);
        }
    }

    // Renamed, their folders flushed: done, unless the folder's flush failed.
    void Complete(std::deque<TPending>& files, const std::deque<TFolder>& folders)
    {
        for (TPending& file : files)
            if (file.written.stream)
                for (const TFolder& folder : folders)
                    if (folder.error && folder.name == file.written.stream->FlushedFolder())
                        Fail(file, folder.error);
        files.clear();
    }

    void PutInPlace(TPending& file)
    {
        try {
            file.written.stream->PutInPlace();
        } catch (...) {
            Fail(file, std::current_exception());
        }
    }

    void Fail(TPending& file, const std::exception_ptr& error)
    {
        failures_.emplace(file.index, error);
        file.written.stream.reset(); // the file keeps its old text
    }

    // Tells the failures of the files before the first one not yet done.
    void Tell()
    {
        std::size_t first = SIZE_MAX;
        for (const TGroup* group : {&renamed_, &flushing_, &filling_})
            if (!group->files.empty()) {
                first = group->files.front().index;
                break;
            }
        while (!failures_.empty() && failures_.begin()->first < first) {
            const auto told = failures_.begin();
            failed_(told->first, told->second);
            failures_.erase(told);
        }
    }

    const TConversionFailed& failed_;
    const std::size_t total_;
    TGroup filling_, flushing_, renamed_;
    std::multimap<std::size_t, std::exception_ptr> failures_; // not yet told
    std::uint64_t bytes_ = 0;                                 // of the filling group
    TFlushBehind behind_{kFlushers};                          // last: done with the streams before they go
};

} // namespace

void ConvertTranslationFile(const std::string& inputPath, const std::string& outputPath)
{
    ConvertTranslationFile(TCatalogueFile{inputPath}, TCatalogueFile{outputPath});
}

void ConvertTranslationFile(const TCatalogueFile& input, const TCatalogueFile& output,
                            const TConversionOptions& options)
{
    TWritten written = WriteConverted(input, output, options);
    written.stream->Commit();
}

void ConvertTranslationFilesInPlace(const std::vector<std::string>& files, const TConversionFailed& failed,
                                    const TConversionOptions& options)
{
    TInPlaceGroups groups(failed, files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const TCatalogueFile file{files[i]};
        for (bool again = !groups.Empty();; again = false) {
            try {
                TWritten written = WriteConverted(file, file, options);
                if (written.stream->WritesInPlace())
                    written.stream->Commit(); // its copy of the old text goes at once
                else
                    groups.Add(i, std::move(written));
            } catch (const EFOpenError&) {
                // It may be a file of a group, named again or by another
                // link, which the group holds open: tried once more after it.
                if (again) {
                    groups.FinishAll();
                    continue;
                }
                groups.Failed(i, std::current_exception());
            } catch (...) {
                groups.Failed(i, std::current_exception());
            }
            break;
        }
    }
    groups.FinishAll();
}
