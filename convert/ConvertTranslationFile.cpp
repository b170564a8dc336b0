#include "convert/ConvertTranslationFile.h"

#include <optional>

#include "convert/RenumberPlaceholders.h"
#include "platform/rtl/filestream.h"
#include "platform/rtl/strings.h"

void ConvertTranslationFile(const std::string& inputPath, const std::string& outputPath)
{
    ConvertTranslationFile(TCatalogueFile{inputPath}, TCatalogueFile{outputPath});
}

void ConvertTranslationFile(const TCatalogueFile& input, const TCatalogueFile& output, TPositionalForms positional)
{
    TStringList lines;
    if (input.standardStream) {
        TFileStream stream(TStandardStream::ssInput);
        lines.LoadFromStream(stream);
    } else {
        lines.LoadFromFile(input.path);
    }
    // Opened once the input is read and closed: they may be one file.
    std::optional<TFileStream> stream;
    if (output.standardStream)
        stream.emplace(TStandardStream::ssOutput);
    else
        stream.emplace(output.path, TFileMode::fmCreate);
    lines.OfferLoadedText(*stream);
    // Written while it is renumbered: the disk is busy meanwhile, not after.
    RenumberPlaceholders(lines, *stream, positional);
}
