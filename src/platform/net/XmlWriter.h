#pragma once
// Writes an XML document (version "1.0", encoding "UTF-8") element by element.
// Texts and attribute values are escaped by the writer, never pasted.

#include <memory>
#include <string>

namespace platform {

class XmlWriter {
public:
    XmlWriter();
    ~XmlWriter();
    XmlWriter(const XmlWriter&) = delete;
    XmlWriter& operator=(const XmlWriter&) = delete;

    void startElement(const std::string& name);
    void attribute(const std::string& name, const std::string& value);
    void text(const std::string& text);
    void endElement();
    // Closes the open elements and returns the whole document.
    std::string finish();
    // finish(), then writes the document safely (temporary file and rename).
    bool saveTo(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
