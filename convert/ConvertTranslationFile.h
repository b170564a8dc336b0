#pragma once
// Converting a translation catalogue from %s, %d style parameters to %1, %2 style.

#include <string>

#include "convert/PositionalForms.h"

// Reads inputPath into lines, renumbers their placeholders and writes them to
// outputPath, each line ended by CR LF. Input and output may be one file: the
// input is read whole and closed first. Raises EFOpenError, EFCreateError,
// EReadError or EWriteError (all EStreamError); a failure leaves the output
// as it was.
void ConvertTranslationFile(const std::string& inputPath, const std::string& outputPath);

// One side of a conversion: a file, or the process's standard input (as the
// input) or standard output (as the output).
struct TCatalogueFile {
    std::string path;
    bool standardStream = false;
};

void ConvertTranslationFile(const TCatalogueFile& input, const TCatalogueFile& output,
                            TPositionalForms positional = TPositionalForms::pfLeft);
