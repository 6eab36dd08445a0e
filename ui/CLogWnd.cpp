/*
 * Keeps a bounded log in memory and copies it into a text field on request. AddLog and Clear
 * change the lines under m_mutex, set m_changed and raise m_showRequest. ShowLog then joins the
 * lines under the same lock and fills the field after releasing it.
 */
#include "ui/CLogWnd.h"
#include "app/ZunLanguage.h"
#include "convert/runner/StatusLineText.h"
#include "ui/MainWindowIds.h"
#include <wx/textctrl.h>

namespace {
constexpr unsigned int kTitleText = 755;
const char* const kDefaultTitle = "Log Window";
}

wxBEGIN_EVENT_TABLE(CLogWnd, wxDialog)
    EVT_SIZE(CLogWnd::OnSize)
wxEND_EVENT_TABLE()

CLogWnd::CLogWnd(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, kDefaultTitle, wxPoint(0, 0), wxSize(500, 500),
               wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxMINIMIZE_BOX, "dialog")
{
    m_pTextCtrl = new wxTextCtrl(this, ID_LOG_TEXT, wxEmptyString, wxPoint(0, 0), wxDefaultSize,
                                 wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL);
    const wxString title = g_language.GetString(kTitleText);
    if (!title.empty())
        SetTitle(title);
    PlaceControls();
    CentreOnScreen();
}

CLogWnd::~CLogWnd() = default;

void CLogWnd::AddLog(const wxString& message)
{
    if (message.empty() || message.length() > kMaxMessageChars)
        return;
    wxString line = "  " + message;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The oldest lines go until the new one fits. The empty test ends the loop even if a
        // single line exceeds the limit.
        while (!m_lines.empty() && m_bufferChars + line.length() > kMaxBufferChars) {
            m_bufferChars -= m_lines.front().length();
            m_lines.pop_front();
        }
        m_bufferChars += line.length();
        m_lines.push_back(std::move(line));
        m_changed = true;
    }
    NoteChanged();
}

void CLogWnd::Clear()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
        m_bufferChars = 0;
        m_changed = true;
    }
    NoteChanged();
}

void CLogWnd::NoteChanged()
{
    m_showRequest.Set(true);
}

// The caller must hold m_mutex; it is not recursive, so locking it again here would hang.
wxString CLogWnd::JoinedLocked() const
{
    wxString text;
    text.reserve(m_bufferChars);
    // The runner's own lines are put into the current language here, where they are shown; each
    // line is kept as two blanks, the message and (usually) a line feed.
    for (const wxString& line : m_lines) {
        wxString message = line.Mid(2);
        // EndsWith also strips the line feed from message, so ShownLogLine gets the bare text and
        // the feed is put back afterwards.
        const bool lineFeed = message.EndsWith("\n", &message);
        text += "  " + fw::ShownLogLine(message) + (lineFeed ? "\n" : "");
    }
    return text;
}

wxString CLogWnd::GetBufferText() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return JoinedLocked();
}

void CLogWnd::ShowLog()
{
    // Returning before m_changed is cleared keeps changes pending until the window is visible.
    if (!IsShown())
        return;
    wxString text;
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        changed = m_changed;
        m_changed = false;
        if (changed)
            text = JoinedLocked();
    }
    if (!changed)
        return;
    // Done outside the lock, so a thread adding a line doesn't wait for the control.
    m_pTextCtrl->ChangeValue(text);
    m_pTextCtrl->ShowPosition(m_pTextCtrl->GetLastPosition());
}

void CLogWnd::PlaceControls()
{
    if (m_pTextCtrl)
        m_pTextCtrl->SetSize(GetClientSize());
}

void CLogWnd::OnSize(wxSizeEvent& event)
{
    // Lets the default size handling run as well.
    event.Skip();
    PlaceControls();
}
