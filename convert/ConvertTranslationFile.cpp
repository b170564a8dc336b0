#include "convert/ConvertTranslationFile.h"

#include <cstdint>
#include <exception>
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

// Files converted onto themselves whose new text waits beside them.
class TInPlaceGroup {
public:
    explicit TInPlaceGroup(const TConversionFailed& failed) : failed_(failed) {}

    bool Empty() const { return pending_.empty(); }
    // Enough files or bytes wait that the group should be finished.
    bool Full() const { return pending_.size() >= kFiles || bytes_ >= kBytes; }

    void Add(std::size_t index, TWritten written)
    {
        written.stream->SendToDisk();
        bytes_ += written.inputSize;
        written.text = TByteBuffer(); // the group holds streams, not texts
        pending_.push_back({index, std::move(written), nullptr});
    }

    // Flushes every new text (the disk has had them all since Add), several
    // at once, renames each over its file, and flushes each folder once.
    void Finish()
    {
        // Flushed one by one, each would wait for its own commit to the disk.
        for (TPending& file : pending_)
            flushes_.Flush(*file.written.stream, file.flushError);
        flushes_.Wait();
        for (TPending& file : pending_) {
            if (file.flushError) {
                failed_(file.index, file.flushError);
                file.written.stream.reset(); // the file keeps its old text
            }
        }
        for (TPending& file : pending_)
            Step(file, &TFileStream::PutInPlace);
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            if (!pending_[i].written.stream)
                continue;
            const std::string folder = pending_[i].written.stream->FlushedFolder();
            std::exception_ptr error;
            try {
                pending_[i].written.stream->FlushFolder();
            } catch (...) {
                error = std::current_exception();
            }
            // The flush serves every file renamed into that folder; none is
            // done until it is.
            for (std::size_t j = i; j < pending_.size(); ++j) {
                if (pending_[j].written.stream && pending_[j].written.stream->FlushedFolder() == folder) {
                    if (error)
                        failed_(pending_[j].index, error);
                    pending_[j].written.stream.reset();
                }
            }
        }
        pending_.clear();
        bytes_ = 0;
    }

private:
    static constexpr std::size_t kFiles = 256;                        // open at once
    static constexpr std::uint64_t kBytes = std::uint64_t{128} << 20; // not yet flushed
    static constexpr std::size_t kFlushers = 8;                       // flushes at once

    // A rename refused at the end turns the replace into an overwrite in
    // place, which reads the old text back from the file the stream holds.
    struct TPending {
        std::size_t index;
        TWritten written; // its stream none once done or failed
        std::exception_ptr flushError;
    };

    void Step(TPending& file, void (TFileStream::*step)())
    {
        std::unique_ptr<TFileStream>& stream = file.written.stream;
        if (!stream)
            return;
        try {
            ((*stream).*step)();
        } catch (...) {
            failed_(file.index, std::current_exception());
            stream.reset(); // the file keeps its old text
        }
    }

    const TConversionFailed& failed_;
    std::vector<TPending> pending_;
    std::uint64_t bytes_ = 0;
    TFlushBehind flushes_{kFlushers}; // last: done with the streams before they go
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
    TInPlaceGroup group(failed);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const TCatalogueFile file{files[i]};
        for (bool again = !group.Empty();; again = false) {
            try {
                TWritten written = WriteConverted(file, file, options);
                if (written.stream->WritesInPlace())
                    written.stream->Commit(); // its copy of the old text goes at once
                else
                    group.Add(i, std::move(written));
            } catch (const EFOpenError&) {
                // It may be a file of the group, named again or by another
                // link, which the group holds open: tried once more after it.
                if (again) {
                    group.Finish();
                    continue;
                }
                failed(i, std::current_exception());
            } catch (...) {
                failed(i, std::current_exception());
            }
            break;
        }
        if (group.Full())
            group.Finish();
    }
    group.Finish();
}
