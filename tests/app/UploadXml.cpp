/*
 * Reads the XML that the upload tests check. ParseXml runs a recursive, single-pass Parser over
 * the text and returns an XmlDocument with the declaration's version and encoding and a tree of
 * XmlElement holding names, attributes in document order, children and decoded text. The parser
 * requires an XML declaration and skips blanks and comments around the root. It accepts only the
 * five named entities and numeric references, and rejects repeated attributes and mismatched end
 * tags. Each error is thrown by fail, caught in document, and leaves ok false with the message and
 * byte offset in error.
 */
#include "UploadXml.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace uploadtest {

// Searches linearly in document order, and the first match wins. A missing key returns empty and
// sets *found false, so callers can tell an empty value from an absent one.
std::string XmlElement::attribute(const std::string& key, bool* found) const
{
    for (const auto& [k, v] : attributes) {
        if (k == key) {
            if (found)
                *found = true;
            return v;
        }
    }
    if (found)
        *found = false;
    return {};
}

std::vector<std::string> XmlElement::childNames() const
{
    std::vector<std::string> names;
    for (const XmlElement& c : children)
        names.push_back(c.name);
    return names;
}

namespace {

class Parser {
public:
    // Only a reference to text is kept, so the string must outlive the parser. ParseXml meets this
    // by using the parser within one call.
    explicit Parser(const std::string& text) : s_(text) {}

    XmlDocument document()
    {
        XmlDocument doc;
        try {
            // A UTF-8 byte order mark is skipped. At this point pos_ never exceeds the size, so
            // compare returns a mismatch on short input instead of throwing.
            if (s_.compare(0, 3, "\xEF\xBB\xBF") == 0)
                pos_ = 3;
            if (s_.compare(pos_, 5, "<?xml") != 0)
                fail("no XML declaration");
            pos_ += 5;
            // Declaration pseudo-attributes other than version and encoding are parsed and
            // dropped. At the end of the input, attribute() fails with "name expected", so the
            // loop cannot run forever.
            for (;;) {
                skipBlanks();
                if (s_.compare(pos_, 2, "?>") == 0) {
                    pos_ += 2;
                    break;
                }
                const auto [k, v] = attribute();
                if (k == "version")
                    doc.version = v;
                else if (k == "encoding")
                    doc.encoding = v;
            }
            // Comments and blanks are allowed on both sides of the root element. Anything else
            // after it, such as a second element, fails.
            skipMisc();
            doc.root = element();
            skipMisc();
            if (pos_ != s_.size())
                fail("content after the root element");
            doc.ok = true;
        } catch (const std::runtime_error& e) {
            doc.error = e.what();
        }
        return doc;
    }

private:
    [[noreturn]] void fail(const std::string& what)
    {
        // The offset is pos_ at the time of the throw, which helps locate the bad byte.
        throw std::runtime_error(what + " at byte " + std::to_string(pos_));
    }

    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool isNameChar(char c)
    {
        // Every byte of 0x80 or above is accepted, so UTF-8 names pass without checking that the
        // sequences are valid.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':' ||
               static_cast<unsigned char>(c) >= 0x80;
    }

    void skipBlanks()
    {
        while (pos_ < s_.size() && isBlank(s_[pos_]))
            ++pos_;
    }

    // Only comments are skipped here; a processing instruction or DOCTYPE makes the following
    // element() fail.
    void skipMisc()
    {
        for (;;) {
            skipBlanks();
            if (s_.compare(pos_, 4, "<!--") != 0)
                return;
            const auto end = s_.find("-->", pos_);
            if (end == std::string::npos)
                fail("open comment");
            pos_ = end + 3;
        }
    }

    std::string name()
    {
        const std::size_t start = pos_;
        while (pos_ < s_.size() && isNameChar(s_[pos_]))
            ++pos_;
        if (pos_ == start)
            fail("name expected");
        return s_.substr(start, pos_ - start);
    }

    // Used for both attribute values and text. A raw '<' is an error. Each entity runs from '&' to
    // the next ';', and setting i to semi lets the loop step past it.
    std::string decode(const std::string& raw)
    {
        std::string out;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '<')
                fail("'<' in character data");
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            const auto semi = raw.find(';', i);
            if (semi == std::string::npos)
                fail("open entity");
            const std::string entity = raw.substr(i + 1, semi - i - 1);
            if (entity == "amp")
                out += '&';
            else if (entity == "lt")
                out += '<';
            else if (entity == "gt")
                out += '>';
            else if (entity == "quot")
                out += '"';
            else if (entity == "apos")
                out += '\'';
            else if (!entity.empty() && entity[0] == '#') {
                // Only a lower-case x selects hex. strtol stops at the first byte that is not a
                // digit.
                const long code = entity.size() > 1 && entity[1] == 'x' ? std::strtol(entity.c_str() + 2, nullptr, 16)
                                                                       : std::strtol(entity.c_str() + 1, nullptr, 10);
                if (code < 0x80) {
                    out += static_cast<char>(code);
                } else if (code < 0x800) {
                    out += static_cast<char>(0xC0 | (code >> 6));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | (code >> 12));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
            } else {
                fail("unknown entity " + entity);
            }
            i = semi;
        }
        return out;
    }

    std::pair<std::string, std::string> attribute()
    {
        std::string key = name();
        skipBlanks();
        if (pos_ >= s_.size() || s_[pos_] != '=')
            fail("'=' expected");
        ++pos_;
        skipBlanks();
        const char quote = pos_ < s_.size() ? s_[pos_] : '\0';
        if (quote != '"' && quote != '\'')
            fail("quoted value expected");
        // The value ends at the next matching quote, so the other kind of quote may appear inside
        // it.
        const auto end = s_.find(quote, pos_ + 1);
        if (end == std::string::npos)
            fail("open value");
        std::string value = decode(s_.substr(pos_ + 1, end - pos_ - 1));
        pos_ = end + 1;
        return {key, value};
    }

    XmlElement element()
    {
        if (pos_ >= s_.size() || s_[pos_] != '<')
            fail("element expected");
        ++pos_;
        XmlElement e;
        e.name = name();
        for (;;) {
            // before records the position so that an attribute glued to the previous one, as in
            // a="1"b="2", fails because no blank came first.
            const std::size_t before = pos_;
            skipBlanks();
            if (s_.compare(pos_, 2, "/>") == 0) {
                pos_ += 2;
                return e;
            }
            if (pos_ < s_.size() && s_[pos_] == '>') {
                ++pos_;
                break;
            }
            if (pos_ == before)
                fail("blank expected before an attribute");
            auto attr = attribute();
            bool twice = false;
            // The attribute lookup doubles as the duplicate check before the new attribute is
            // added.
            e.attribute(attr.first, &twice);
            if (twice)
                fail("attribute given twice: " + attr.first);
            e.attributes.push_back(std::move(attr));
        }
        // Text between children is concatenated into e.text, so its position relative to the
        // children is lost.
        for (;;) {
            const auto lt = s_.find('<', pos_);
            if (lt == std::string::npos)
                fail("element " + e.name + " not closed");
            e.text += decode(s_.substr(pos_, lt - pos_));
            pos_ = lt;
            if (s_.compare(pos_, 4, "<!--") == 0) {
                // skipMisc also eats the blanks after the comment, so they never reach e.text.
                skipMisc();
                continue;
            }
            if (s_.compare(pos_, 2, "</") == 0) {
                pos_ += 2;
                if (name() != e.name)
                    fail("end tag does not match " + e.name);
                skipBlanks();
                if (pos_ >= s_.size() || s_[pos_] != '>')
                    fail("'>' expected");
                ++pos_;
                return e;
            }
            // Each nested element costs one level of recursion.
            e.children.push_back(element());
        }
    }

    const std::string& s_;
    std::size_t pos_ = 0;
};

} // namespace

// The temporary Parser lives until the call returns, while text belongs to the caller.
XmlDocument ParseXml(const std::string& text) { return Parser(text).document(); }

} // namespace uploadtest
