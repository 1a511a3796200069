#pragma once
// A small, strict XML reader for the upload tests, so that the project file
// is read back as XML (declaration, nesting, attribute quoting and entities)
// rather than compared as text.

#include <string>
#include <utility>
#include <vector>

namespace uploadtest {

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes; // in document order
    std::vector<XmlElement> children;
    std::string text; // character data directly inside, blanks included

    // The attribute's value; `found` tells whether it was there.
    std::string attribute(const std::string& key, bool* found = nullptr) const;
    std::vector<std::string> childNames() const;
};

struct XmlDocument {
    bool ok = false;
    std::string error;
    std::string version, encoding; // from the declaration
    XmlElement root;
};

XmlDocument ParseXml(const std::string& text);

} // namespace uploadtest
