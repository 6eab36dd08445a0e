#pragma once
#include <wx/string.h>
#include <string>
#include <utility>
#include <vector>

namespace fw {

// Reader of XML property lists (the Info.plist format): strings, dictionaries and arrays, with
// numbers, dates, data and booleans kept as their text. Enough to read the bundle's Info.plist;
// it does not validate against the DTD.
class PlistReader {
public:
    // One value of the property list.
    struct Node {
        enum class Kind { Empty, String, Dict, Array, Other };
        Kind kind = Kind::Empty;
        wxString text;                                 // String and Other: the element's text
        std::vector<std::pair<wxString, Node>> members; // Dict: keys and values in file order
        std::vector<Node> items;                       // Array: the elements in order

        bool IsString() const { return kind == Kind::String; }
        bool IsDict() const { return kind == Kind::Dict; }
        bool IsArray() const { return kind == Kind::Array; }
        // Dict: the value of the first member with that key; null when absent or no dict.
        const Node* Find(const wxString& key) const;
    };

    // False when the file cannot be read or is no well-formed property list; the reader is then
    // empty (GetRoot() is of kind Empty) and GetError() says why.
    bool LoadFile(const wxString& path);
    // The same for a UTF-8 text in memory.
    bool Parse(const std::string& xml);

    const Node& GetRoot() const { return m_root; }
    // A value of the top-level dictionary; null when absent.
    const Node* GetValueForKey(const wxString& key) const { return m_root.Find(key); }
    const wxString& GetError() const { return m_error; }

private:
    Node m_root;
    wxString m_error;
};

} // namespace fw
