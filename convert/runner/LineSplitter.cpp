/*
 * Collects bytes in m_pending until a line end, then decodes and hands over the line; state
 * survives between Feed calls, and Finish flushes what is left.
 */
#include "convert/runner/LineSplitter.h"

#include <wx/strconv.h>

#include <utility>

namespace fw {

LineSplitter::LineSplitter(LineHandler handler) : m_handler(std::move(handler)) {}

void LineSplitter::Feed(const char* data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        // The line went out at the CR, so the LF of a CR LF pair must not emit an empty one.
        if (c == '\n' && m_afterCarriageReturn) {
            m_afterCarriageReturn = false;
            continue;
        }
        m_afterCarriageReturn = false;
        if (c == '\n' || c == '\r') {
            m_afterCarriageReturn = c == '\r';
            EmitLine();
        } else if (m_pending.size() < kMaxLineBytes) {
            m_pending += c;
        }
    }
}

void LineSplitter::Finish()
{
    if (!m_pending.empty())
        EmitLine();
    m_afterCarriageReturn = false;
}

void LineSplitter::EmitLine()
{
    wxString line = wxString::FromUTF8(m_pending.data(), m_pending.size());
    // FromUTF8 returns an empty string for invalid input.
    if (line.empty() && !m_pending.empty())
        line = wxString(m_pending.data(), wxConvISO8859_1, m_pending.size());
    m_pending.clear();
    m_handler(line);
}

} // namespace fw
