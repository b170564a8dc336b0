#include "convert/ConvertTranslationFile.h"

#include "convert/RenumberPlaceholders.h"
#include "platform/rtl/strings.h"

void ConvertTranslationFile(const std::string& inputPath, const std::string& outputPath)
{
    TStringList lines;
    lines.LoadFromFile(inputPath);
    RenumberPlaceholders(lines);
    lines.SaveToFile(outputPath);
}
