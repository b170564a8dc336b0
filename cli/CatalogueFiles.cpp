#include "cli/CatalogueFiles.h"

#include <exception>
#include <new>
#include <string>

#include "cli/CommandLine.h"
#include "platform/rtl/console.h"
#include "platform/rtl/paths.h"
#include "platform/rtl/rtlconsts.h"
#include "platform/rtl/sysutils.h"

namespace {

std::string Named(const TCatalogueFile& file, const char* standardName)
{
    return file.standardStream ? standardName : ExpandFileName(file.path);
}

} // namespace

TCatalogueFile CatalogueFileNamed(const std::string& name) { return {name, name == kStandardStream}; }

void ReportFailure(const TCatalogueFile& input, const TCatalogueFile& output)
{
    std::string message;
    try {
        throw;
    } catch (const EReadError& e) {
        message = Named(input, "standard input") + ": " + e.message;
    } catch (const EWriteError& e) {
        message = Named(output, "standard output") + ": " + e.message;
    } catch (const Exception& e) {
        message = e.message;
    } catch (const std::bad_alloc&) {
        message = Named(input, "standard input") + ": " + SOutOfMemory;
    } catch (const std::exception& e) { // a library's own text
        message = Named(input, "standard input") + ": " + e.what();
    } catch (...) {
        message = Named(input, "standard input") + ": " + SUnknownError;
    }
    WriteStdErr(std::string(kProgram) + ": " + ExceptionDisplayText(message) + '\n');
}
