/*
 * Turns the text of an XML property list into a tree of nodes. LoadFile reads the whole file into
 * a string and passes it to Parse, which runs a PlistParser over it. The parsing methods share one
 * cursor, m_pos, and a value method starts just after the opening tag its caller has read.
 * Dictionaries and arrays recurse through ParseValue for their contents. A failed step makes its
 * callers return false at once, and the tree reaches m_root only when ParseDocument succeeds.
 */
#include "app/PlistReader.h"
#include <wx/file.h>
#include <cstdlib>
#include <cstring>

namespace fw {

namespace {

// Nesting deeper than this is refused instead of risking the stack on a hostile file.
constexpr int kMaxDepth = 200;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct Tag {
    std::string name;
    bool closing = false;     // </name>
    bool selfClosing = false; // <name/>
};

// The first byte carries the length marker and the top bits, each later one 0x80 plus six bits.
// For 0xE9 the two-byte branch gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, unsigned long codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// A recursive-descent parser over the UTF-8 text; every step reports failure by its result
// and leaves a message in m_error.
class PlistParser {
public:
    // Only a reference to the text is kept, so the string must outlive the parser.
    explicit PlistParser(const std::string& text) : m_text(text) {}

    // The root may be a plist wrapper or a bare value such as a dict. An empty plist element
    // succeeds and leaves the root of kind Empty.
    bool ParseDocument(PlistReader::Node& root)
    {
        SkipMisc();
        Tag tag;
        if (!ReadTag(tag) || tag.closing)
            return Fail("no root element");
        if (tag.name == "plist") {
            if (!tag.selfClosing && !ParsePlistBody(root))
                return false;
        } else if (!ParseValue(tag, root, 0)) {
            return false;
        }
        SkipMisc();
        return m_pos == m_text.size() || Fail("text after the root element");
    }

    const std::string& Error() const { return m_error; }

private:
    // Keeps the first message only, so the innermost cause survives when outer callers fail in
    // turn. The offset is the cursor's at that moment, which after a successful ReadTag lies just
    // past the tag complained about.
    bool Fail(const std::string& message)
    {
        if (m_error.empty())
            m_error = message + " (at byte " + std::to_string(m_pos) + ")";
        return false;
    }

    bool StartsWith(const char* prefix) const
    {
        return m_text.compare(m_pos, std::strlen(prefix), prefix) == 0;
    }

    bool SkipPast(const char* terminator)
    {
        const size_t end = m_text.find(terminator, m_pos);
        if (end == std::string::npos)
            return Fail(std::string("missing \"") + terminator + "\"");
        m_pos = end + std::strlen(terminator);
        return true;
    }

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
            ++m_pos;
    }

    // Blanks, the XML declaration, processing instructions, comments and the DOCTYPE.
    void SkipMisc()
    {
        // When a declaration or comment lacks its end, SkipPast has recorded the message and left
        // the cursor on the opening characters, which the caller's next check refuses as a tag or
        // as trailing text.
        for (;;) {
            SkipBlanks();
            if (StartsWith("<?")) {
                if (!SkipPast("?>"))
                    return;
            } else if (StartsWith("<!--")) {
                if (!SkipPast("-->"))
                    return;
            } else if (StartsWith("<!DOCTYPE")) {
                if (!SkipDoctype())
                    return;
            } else {
                return;
            }
        }
    }

    bool SkipDoctype()
    {
        // Square brackets are counted because an internal subset holds declarations with a '>' of
        // their own: those are met at depth 1 and passed over, and the first one back at depth 0
        // ends the DOCTYPE.
        int brackets = 0;
        for (; m_pos < m_text.size(); ++m_pos) {
            const char c = m_text[m_pos];
            if (c == '[')
                ++brackets;
            else if (c == ']')
                --brackets;
            else if (c == '>' && brackets <= 0) {
                ++m_pos;
                return true;
            }
        }
        return Fail("unterminated DOCTYPE");
    }

    // Consumes everything up to the next '>' and keeps only the name and the two flags. Attributes
    // are dropped, so a tag of plist version="1.0" yields the name plist.
    bool ReadTag(Tag& tag)
    {
        if (m_pos >= m_text.size() || m_text[m_pos] != '<')
            return Fail("element expected");
        const size_t end = m_text.find('>', m_pos);
        if (end == std::string::npos)
            return Fail("unterminated tag");
        std::string inner = m_text.substr(m_pos + 1, end - m_pos - 1);
        m_pos = end + 1;
        tag = Tag();
        if (!inner.empty() && inner[0] == '/') {
            tag.closing = true;
            inner.erase(0, 1);
        } else if (!inner.empty() && inner.back() == '/') {
            tag.selfClosing = true;
            inner.pop_back();
        }
        const size_t nameEnd = inner.find_first_of(" \t\r\n");
        tag.name = inner.substr(0, nameEnd);
        return !tag.name.empty() || Fail("tag without a name");
    }

    bool ExpectClosing(const std::string& name)
    {
        SkipMisc();
        Tag tag;
        if (!ReadTag(tag))
            return false;
        return (tag.closing && tag.name == name) || Fail("</" + name + "> expected");
    }

    bool ParsePlistBody(PlistReader::Node& root)
    {
        SkipMisc();
        Tag tag;
        if (!ReadTag(tag))
            return false;
        if (tag.closing)
            return tag.name == "plist" || Fail("</plist> expected");
        return ParseValue(tag, root, 0) && ExpectClosing("plist");
    }

    bool ParseValue(const Tag& open, PlistReader::Node& node, int depth)
    {
        if (open.closing)
            return Fail("unexpected </" + open.name + ">");
        // The root has depth 0 and containers pass depth + 1 to their contents, so depth 200 is
        // still accepted and 201 is refused before any further recursion.
        if (depth > kMaxDepth)
            return Fail("nesting too deep");
        if (open.name == "dict")
            return ParseDict(open, node, depth);
        if (open.name == "array")
            return ParseArray(open, node, depth);
        if (open.name == "true" || open.name == "false") {
            node.kind = PlistReader::Node::Kind::Other;
            node.text = wxString::FromAscii(open.name.c_str());
            return open.selfClosing || ExpectClosing(open.name);
        }
        const bool isString = open.name == "string";
        if (!isString && open.name != "integer" && open.name != "real" && open.name != "date" && open.name != "data")
            return Fail("unknown element <" + open.name + ">");
        // Numbers, dates and data are neither converted nor checked; an integer element holding
        // "abc" is stored with that text.
        node.kind = isString ? PlistReader::Node::Kind::String : PlistReader::Node::Kind::Other;
        std::string text;
        if (!open.selfClosing && !ReadText(open.name, text))
            return false;
        node.text = wxString::FromUTF8(text.data(), text.size());
        return true;
    }

    bool ParseDict(const Tag& open, PlistReader::Node& node, int depth)
    {
        node.kind = PlistReader::Node::Kind::Dict;
        if (open.selfClosing)
            return true;
        // Each round reads a key and its value until a closing tag stands where a key could. A
        // dictionary that ends straight after a key fails, because ParseValue refuses a closing
        // tag as a value. Repeated keys are all kept.
        for (;;) {
            SkipMisc();
            Tag keyTag;
            if (!ReadTag(keyTag))
                return false;
            if (keyTag.closing)
                return keyTag.name == "dict" || Fail("</dict> expected");
            if (keyTag.name != "key")
                return Fail("<key> expected in a dictionary");
            std::string key;
            if (!keyTag.selfClosing && !ReadText("key", key))
                return false;
            SkipMisc();
            Tag valueTag;
            if (!ReadTag(valueTag))
                return false;
            PlistReader::Node value;
            if (!ParseValue(valueTag, value, depth + 1))
                return false;
            node.members.emplace_back(wxString::FromUTF8(key.data(), key.size()), std::move(value));
        }
    }

    bool ParseArray(const Tag& open, PlistReader::Node& node, int depth)
    {
        node.kind = PlistReader::Node::Kind::Array;
        if (open.selfClosing)
            return true;
        for (;;) {
            SkipMisc();
            Tag tag;
            if (!ReadTag(tag))
                return false;
            if (tag.closing)
                return tag.name == "array" || Fail("</array> expected");
            PlistReader::Node item;
            if (!ParseValue(tag, item, depth + 1))
                return false;
            node.items.push_back(std::move(item));
        }
    }

    // Character data up to </name>, with entities and CDATA sections resolved.
    bool ReadText(const std::string& name, std::string& text)
    {
        // Blanks belong to the text, so none are skipped here. Comments are left out of it, and a
        // tag other than the expected closing one fails, so these elements cannot hold others.
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '&') {
                if (!ReadEntity(text))
                    return false;
            } else if (StartsWith("<![CDATA[")) {
                const size_t start = m_pos + 9;
                if (!SkipPast("]]>"))
                    return false;
                // The cursor is now behind the three-character terminator. For a section at byte 0
                // holding a&b, start is 9 and the cursor 15, so 15 - 3 - 9 = 3 characters are
                // copied, with the '&' left unresolved.
                text.append(m_text, start, m_pos - 3 - start);
            } else if (StartsWith("<!--")) {
                if (!SkipPast("-->"))
                    return false;
            } else if (c == '<') {
                Tag tag;
                if (!ReadTag(tag))
                    return false;
                return (tag.closing && tag.name == name) || Fail("</" + name + "> expected");
            } else {
                text += c;
                ++m_pos;
            }
        }
        return Fail("</" + name + "> missing");
    }

    bool ReadEntity(std::string& text)
    {
        const size_t end = m_text.find(';', m_pos);
        // At most 11 characters fit between '&' and ';'. Without the limit a bare '&' would pair
        // with a ';' far down the text.
        if (end == std::string::npos || end - m_pos > 12)
            return Fail("bad entity");
        const std::string entity = m_text.substr(m_pos + 1, end - m_pos - 1);
        m_pos = end + 1;
        static const std::pair<const char*, char> named[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [entityName, character] : named) {
            if (entity == entityName) {
                text += character;
                return true;
            }
        }
        if (entity.size() < 2 || entity[0] != '#')
            return Fail("unknown entity &" + entity + ";");
        const bool hex = entity[1] == 'x' || entity[1] == 'X';
        // For "#x41" the digits start at offset 2 and base 16 gives 0x41, the letter A; "#65"
        // starts at offset 1 and gives the same in base 10.
        const char* digits = entity.c_str() + (hex ? 2 : 1);
        char* digitsEnd = nullptr;
        const unsigned long codePoint = std::strtoul(digits, &digitsEnd, hex ? 16 : 10);
        // Refuses missing digits, leftover characters, zero and values beyond the last Unicode
        // code point. A number too large for the type comes back as ULONG_MAX and fails the upper
        // bound too.
        if (digitsEnd == digits || *digitsEnd != '\0' || codePoint == 0 || codePoint > 0x10FFFF)
            return Fail("bad character reference &" + entity + ";");
        AppendUtf8(text, codePoint);
        return true;
    }

    const std::string& m_text;
    size_t m_pos = 0;
    std::string m_error;
};

} // namespace

// The first of several equal keys wins. The pointer refers into this node's vector, so one taken
// from a reader's root is no longer valid after the next LoadFile or Parse.
const PlistReader::Node* PlistReader::Node::Find(const wxString& key) const
{
    for (const auto& member : members) {
        if (member.first == key)
            return &member.second;
    }
    return nullptr;
}

bool PlistReader::LoadFile(const wxString& path)
{
    m_root = Node();
    m_error.clear();
    wxFile file;
    if (!wxFile::Exists(path) || !file.Open(path)) {
        m_error = "cannot open " + path;
        return false;
    }
    const wxFileOffset length = file.Length();
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // A negative length gave an empty buffer above, so it has to be tested here as well. A short
    // read fails too, rather than passing on a text padded with NUL bytes.
    if (length < 0 || file.Read(text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        m_error = "cannot read " + path;
        return false;
    }
    return Parse(text);
}

bool PlistReader::Parse(const std::string& xml)
{
    m_root = Node();
    m_error.clear();
    PlistParser parser(xml);
    // Parsing fills a local node, so whatever a failed run had built is discarded and m_root stays
    // empty.
    Node root;
    if (!parser.ParseDocument(root)) {
        m_error = wxString::FromUTF8(parser.Error().c_str());
        return false;
    }
    m_root = std::move(root);
    return true;
}

} // namespace fw
