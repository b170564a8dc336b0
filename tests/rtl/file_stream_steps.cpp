// Takes one file stream through the steps named on its command line, one
// line of output a step, so that a test can run it with a layer under its
// file calls (one that fails a chosen call, one that writes the calls down)
// and see what each step did and what it said:
//   file_stream_steps FILE STEP...
// STEP is one of
//   read           opens FILE for reading and reads it whole
//   hold           opens FILE for writing in a second stream, kept to the end
//   create         opens FILE for writing
//   reserve:SIZE   write:TEXT   flush-content   put-in-place   flush-folder
//   commit         the steps of the stream made by create
//   beside-first   its WriteBesideFirst ("ok", or "ok refused" where false)
//   flushed-folder the folder its flush of a folder flushes ("ok FOLDER", "ok " for none)
//   end            destroys that stream, committed or not
// Each line is STEP, the size the trace of ORDINEX_TRACE had before the step
// (-1 where there is none), and what the step said ("ok", "ok beside", "ok in
// place", "ok TEXT" for a read, or the error's class and message), separated
// by tabs; a last line "done" with the trace's size once every stream is gone.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/rtl/bytebuffer.h"
#include "platform/rtl/filestream.h"
#include "platform/rtl/sysutils.h"

namespace {

long long TraceSize()
{
    const char* trace = std::getenv("ORDINEX_TRACE");
    std::error_code error;
    const auto size = trace ? std::filesystem::file_size(trace, error) : 0;
    return trace == nullptr ? -1 : error ? 0 : static_cast<long long>(size);
}

// The most derived of the stream's errors, by name.
std::string ClassOf(const std::exception& e)
{
    if (dynamic_cast<const EFOpenError*>(&e))
        return "EFOpenError";
    if (dynamic_cast<const EFCreateError*>(&e))
        return "EFCreateError";
    if (dynamic_cast<const EReadError*>(&e))
        return "EReadError";
    if (dynamic_cast<const EWriteError*>(&e))
        return "EWriteError";
    if (dynamic_cast<const EStreamError*>(&e))
        return "EStreamError";
    return "std::exception";
}

class TSteps {
public:
    explicit TSteps(std::string file) : file_(std::move(file)) {}

    // What `step` said.
    std::string Take(const std::string& step)
    {
        if (step == "read") {
            TFileStream reading(file_, TFileMode::fmOpenRead);
            TByteBuffer text;
            reading.ReadToEnd(text);
            return "ok " + std::string(text.view());
        }
        if (step == "hold") {
            held_ = std::make_unique<TFileStream>(file_, TFileMode::fmCreate);
            return "ok";
        }
        if (step == "create") {
            stream_ = std::make_unique<TFileStream>(file_, TFileMode::fmCreate);
            return stream_->WritesInPlace() ? "ok in place" : "ok beside";
        }
        if (step == "end") {
            stream_.reset();
            return "ok";
        }
        if (!stream_)
            return "no stream";
        if (step.starts_with("reserve:"))
            stream_->Reserve(std::stoull(step.substr(8)));
        else if (step.starts_with("write:"))
            stream_->WriteBuffer(step.data() + 6, step.size() - 6);
        else if (step == "flush-content")
            stream_->FlushContent();
        else if (step == "put-in-place")
            stream_->PutInPlace();
        else if (step == "flush-folder")
            stream_->FlushFolder();
        else if (step == "commit")
            stream_->Commit();
        else if (step == "beside-first")
            return stream_->WriteBesideFirst() ? "ok" : "ok refused";
        else if (step == "flushed-folder")
            return "ok " + stream_->FlushedFolder();
        else
            return "unknown step";
        return "ok";
    }

private:
    std::string file_;
    std::unique_ptr<TFileStream> stream_, held_;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: file_stream_steps FILE STEP...\n");
        return 2;
    }
    {
        TSteps steps(argv[1]); // what is still open at the end goes before "done"
        for (int i = 2; i < argc; ++i) {
            const long long before = TraceSize();
            std::string said;
            try {
                said = steps.Take(argv[i]);
            } catch (const std::exception& e) {
                said = ClassOf(e) + ": " + e.what();
            }
            std::printf("%s\t%lld\t%s\n", argv[i], before, said.c_str());
            std::fflush(stdout);
        }
    }
    std::printf("done\t%lld\n", TraceSize());
    return 0;
}
