#include "convert/ConvertTranslationFile.h"

#include <optional>

#include "convert/RenumberPlaceholders.h"
#include "platform/rtl/filestream.h"

void ConvertTranslationFile(const std::string& inputPath, const std::string& outputPath)
{
    ConvertTranslationFile(TCatalogueFile{inputPath}, TCatalogueFile{outputPath});
}

void ConvertTranslationFile(const TCatalogueFile& input, const TCatalogueFile& output)
{
    // Read whole as the string list reads it; the lines are found while
    // they are renumbered.
    TByteBuffer text;
    TFileIdentity source;
    {
        TFileStream stream = input.standardStream ? TFileStream(TStandardStream::ssInput)
                                                  : TFileStream(input.path, TFileMode::fmOpenRead);
        stream.ReadToEnd(text);
        source = stream.Identity();
    }
    // Opened once the input is read and closed: they may be one file.
    std::optional<TFileStream> stream;
    if (output.standardStream)
        stream.emplace(TStandardStream::ssOutput);
    else
        stream.emplace(output.path, TFileMode::fmCreate);
    if (source != TFileIdentity{})
        stream->KeepForRollBack(source, text.view());
    // Written while it is renumbered: the disk is busy meanwhile, not after.
    RenumberPlaceholders(text.view(), *stream);
}
