#include "convert/ConvertTranslationFile.h"

#include "convert/RenumberPlaceholders.h"
#include "platform/rtl/filestream.h"
#include "platform/rtl/strings.h"

void ConvertTranslationFile(const std::string& inputPath, const std::string& outputPath)
{
    ConvertTranslationFile(TCatalogueFile{inputPath}, TCatalogueFile{outputPath});
}

void ConvertTranslationFile(const TCatalogueFile& input, const TCatalogueFile& output)
{
    TStringList lines;
    if (input.standardStream) {
        TFileStream stream(TStandardStream::ssInput);
        lines.LoadFromStream(stream);
    } else {
        lines.LoadFromFile(input.path);
    }
    RenumberPlaceholders(lines);
    if (output.standardStream) {
        TFileStream stream(TStandardStream::ssOutput);
        lines.SaveToStream(stream);
    } else {
        lines.SaveToFile(output.path);
    }
}
