/*
 * Writes an object tree as text by recursion, with each level appending to one shared string: the
 * object's own line, then its properties, then its children two spaces deeper. How properties and
 * children were mixed in the source shows only in the line numbers.
 */
#include "tests/rtl/template_dump.h"

namespace {

std::string DumpValue(const TTemplateValue& value)
{
    switch (value.kind) {
    case TTemplateValue::String:
        // The text goes in unescaped, so a line break in it breaks the dump's line too.
        return "str <" + value.text + ">";
    case TTemplateValue::Integer:
        return "int " + std::to_string(value.integer);
    case TTemplateValue::Identifier:
        return "id " + value.text;
    case TTemplateValue::Set: {
        std::string out = "set {";
        for (std::size_t i = 0; i < value.items.size(); ++i)
            out += (i ? "," : "") + value.items[i];
        return out + "}";
    }
    }
    return "?";
}

void DumpObject(const TTemplateObject& object, const std::string& indent, std::string& out)
{
    out += indent + (object.inherited ? "inherited " : "object ") + object.name + ": " + object.className + " @" +
           std::to_string(object.line) + "\n";
    for (const TTemplateProperty& property : object.properties)
        out += indent + "  " + property.path + " = " + DumpValue(property.value) + " @" +
               std::to_string(property.line) + "\n";
    for (const TTemplateObject& child : object.children)
        DumpObject(child, indent + "  ", out);
}

} // namespace

std::string DumpTemplate(const TTemplateObject& root)
{
    std::string out;
    DumpObject(root, "", out);
    return out;
}
