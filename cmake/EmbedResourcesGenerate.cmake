# Writes OUTPUT, a C++ source holding the bytes of the files named in LIST (one
# path a line, relative to DIR) and defining FindResource() and ResourceNames().
# Run with cmake -P by ordinex_embed_resources().
cmake_minimum_required(VERSION 3.25)

file(STRINGS ${LIST} names)

# Sixteen bytes a line (CMake's regular expressions have no {n}).
string(REPEAT "0x..," 16 line_of_bytes)

set(arrays "")
set(entries "")
set(index 0)
foreach(name IN LISTS names)
  file(READ ${DIR}/${name} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(${line_of_bytes})" "\\1\n    " bytes "${bytes}")
  # A trailing zero keeps the array non-empty for an empty file.
  string(APPEND arrays "// ${name}\nconst unsigned char resource${index}[] = {\n    ${bytes}0x00};\n\n")

  string(REPLACE "\\" "\\\\" literal "${name}")
  string(REPLACE "\"" "\\\"" literal "${literal}")
  string(APPEND entries
    "        table.emplace(\"${literal}\", std::string(reinterpret_cast<const char*>(resource${index}), ${size}));\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE ${OUTPUT} "// Generated from the files below ${DIR}; do not edit.
#include \"platform/rtl/resources.h\"

#include <functional>
#include <map>

namespace {

${arrays}using ResourceTable = std::map<std::string, std::string, std::less<>>;

// Filled on first use: no static initialiser that a linker could drop.
const ResourceTable& Resources()
{
    static const ResourceTable resources = [] {
        ResourceTable table;
${entries}        return table;
    }();
    return resources;
}

} // namespace

const std::string* FindResource(std::string_view name)
{
    const ResourceTable& resources = Resources();
    auto found = resources.find(name);
    return found == resources.end() ? nullptr : &found->second;
}

std::vector<std::string> ResourceNames()
{
    std::vector<std::string> names;
    for (const auto& entry : Resources())
        names.push_back(entry.first);
    return names;
}
")
