#pragma once
// Converting a translation catalogue from %s, %d style parameters to %1, %2 style.

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "convert/CatalogueFile.h"
#include "convert/ConversionOptions.h"

// Reads inputPath into lines, renumbers their placeholders and writes them to
// outputPath, each line ended by CR LF. Input and output may be one file: the
// input is closed first, and read again through the output's stream. Raises EFOpenError, EFCreateError,
// EReadError or EWriteError (all EStreamError); a failure leaves the output
// as it was.
void ConvertTranslationFile(const std::string& inputPath, const std::string& outputPath);

// With a backup suffix, an existing regular output's old text is first kept
// under its name with the suffix added, flushed (an earlier backup of that
// name is replaced only by the whole new one), before the output is written.
void ConvertTranslationFile(const TCatalogueFile& input, const TCatalogueFile& output,
                            const TConversionOptions& options = {});

// Told that files[index] could not be converted, with the error it raised.
using TConversionFailed = std::function<void(std::size_t index, const std::exception_ptr& error)>;

// ConvertTranslationFile(file, file) for each of `files`, going on past one
// that fails. The files are taken in groups: each new text is written beside
// its file and sent on to the disk; then the group's texts are flushed, each
// renamed over its file, and each folder flushed once, so that the disk
// works on many files at once. Every file holds its old or its new text at
// every moment; one that fails keeps its old text. A file counts as
// converted only once its folder's flush has made its new name durable.
void ConvertTranslationFilesInPlace(const std::vector<std::string>& files, const TConversionFailed& failed,
                                    const TConversionOptions& options = {});
