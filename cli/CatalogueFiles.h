#pragma once
// The files ordinex-convert is given, and how it reports one it could not
// read or write.

#include <string>

#include "convert/ConvertTranslationFile.h"

// A file, or standard input or output for "-".
TCatalogueFile CatalogueFileNamed(const std::string& name);

// In a catch block: prints the error being handled, whatever it is, on stderr
// as one line, as the window's error box would show it, naming the file where
// the error does not name it itself (a write error `output`, any other
// `input`).
void ReportFailure(const TCatalogueFile& input, const TCatalogueFile& output);
