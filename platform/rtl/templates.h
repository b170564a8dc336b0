#pragma once
// Component templates: the text form of a window's or frame's properties and
// its nested child components, parsed into a tree that the desktop layer applies.

#include <string>
#include <vector>

#include "platform/rtl/sysutils.h"

struct TTemplateValue {
    enum Kind { String, Integer, Identifier, Set };
    Kind kind = Identifier;
    std::string text;               // String: the unquoted bytes; Identifier: the identifier
    long long integer = 0;          // Integer
    std::vector<std::string> items; // Set: the identifiers in order
};

struct TTemplateProperty {
    std::string path; // dotted, e.g. "Font.Name"
    TTemplateValue value;
    int line = 0;
};

struct TTemplateObject {
    std::string name, className;
    bool inherited = false; // "inherited": a child a base template created, to be modified
    int line = 0;
    std::vector<TTemplateProperty> properties; // in source order
    std::vector<TTemplateObject> children;     // in source order
};

struct TTemplate {
    std::string fileName;
    TTemplateObject root;
};

// A template that cannot be parsed; message is "fileName(line): what is wrong".
class ETemplateError : public Exception {
public:
    ETemplateError(const std::string& fileName, int line, const std::string& what);
    std::string fileName;
    int line;
};

// Parses the text of one template; fileName is used only in error messages.
// Throws ETemplateError.
TTemplate ParseTemplate(const std::string& fileName, const std::string& text);
