#pragma once
#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <string>

namespace fw {

// Cuts a byte stream from an engine pipe into lines. A line ends at a line feed, a carriage
// return, or a carriage return followed by a line feed (also when the two arrive in separate
// reads). Lines are decoded as UTF-8, or byte for byte as Latin-1 when they are not valid UTF-8,
// so no line is lost to its encoding. A line longer than kMaxLineBytes keeps its first
// kMaxLineBytes bytes; the rest is discarded, so a stream without line ends cannot exhaust memory.
class LineSplitter {
public:
    using LineHandler = std::function<void(const wxString& line)>;
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    explicit LineSplitter(LineHandler handler);

    // Hands every line completed by these bytes to the handler.
    void Feed(const char* data, size_t size);
    // End of stream: hands a last line that had no line end to the handler.
    void Finish();

private:
    void EmitLine();

    LineHandler m_handler;
    std::string m_pending;
    bool m_afterCarriageReturn = false;  // a CR ended the last line; a LF right after it is part of it
};

} // namespace fw
