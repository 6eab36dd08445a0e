/*
 * A text label that opens a web or mail address when clicked. The constructor normalises the
 * address once, falling back to the label when none is given; a click then only rebuilds the
 * launch form and passes it to m_opener. Mail addresses are kept without their prefix and web
 * addresses with a scheme, and GetLaunchAddress depends on that.
 */
#include "controls/CStaticLink.h"
#include "app/skin/LanguageMessageBox.h"
#include <wx/settings.h>

namespace {

const wxString kMailPrefix = "mailto:";
const wxString kWebPrefix = "http://";

// Schemes that are written without "//" after the colon. Anything else counts as a scheme only
// with "://", so that "example.org:8080/x" (a host and a port) still gets its "http://".
const char* const kOpaqueSchemes[] = {"mailto", "news", "tel", "sms", "urn", "data", "magnet"};

bool IsSchemeCharacter(wxUniChar c, bool first)
{
    // Tested first, because the cast to char below would cut a wider character down to a wrong
    // one.
    if (!c.IsAscii())
        return false;
    const char ch = static_cast<char>(c.GetValue());
    const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    if (first)
        return letter;
    return letter || (ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.';
}

} // namespace

wxBEGIN_EVENT_TABLE(CStaticLink, wxGenericStaticText)
    EVT_LEFT_DOWN(CStaticLink::OnLeftDown)
    EVT_ENTER_WINDOW(CStaticLink::OnEnter)
    EVT_LEAVE_WINDOW(CStaticLink::OnLeave)
wxEND_EVENT_TABLE()

CStaticLink::CStaticLink(wxWindow* parent, wxWindowID id, wxString label, wxString address,
                         bool mail, wxPoint pos)
    : wxGenericStaticText(parent, id, label, pos, wxDefaultSize, 0, "staticText"),
      m_address(NormaliseAddress(label, address, mail)),
      m_mail(mail),
      m_opener([this](const wxString& opened) { return fw::OpenAddress(opened, this); })
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetUnderlined(true);
    SetFont(font);
    // The label measured itself with the plain font while it was created.
    SetInitialSize(GetBestSize());
}

bool CStaticLink::HasScheme(const wxString& address)
{
    // Only the first colon can end a scheme. In "a/b:c" the slash before it is no scheme
    // character, so the text counts as having none.
    const size_t colon = address.find(':');
    if (colon == wxString::npos || colon == 0)
        return false;
    for (size_t i = 0; i < colon; ++i) {
        if (!IsSchemeCharacter(address[i], i == 0))
            return false;
    }
    if (address.compare(colon, 3, "://") == 0)
        return true;
    // Lower case makes "TEL:12" match "tel".
    const wxString scheme = address.Left(colon).Lower();
    for (const char* opaque : kOpaqueSchemes) {
        if (scheme == opaque)
            return true;
    }
    return false;
}

wxString CStaticLink::NormaliseAddress(const wxString& label, const wxString& address, bool mail)
{
    wxString stored = address;
    // Blanks alone count as no address, so the label takes over.
    stored.Trim(true).Trim(false);
    if (stored.empty()) {
        stored = label;
        stored.Trim(true).Trim(false);
    }
    if (stored.empty())
        return stored;
    if (mail) {
        // Stored without the prefix; the click puts it in front again.
        if (stored.Lower().StartsWith(kMailPrefix))
            stored.erase(0, kMailPrefix.length());
        return stored;
    }
    if (!HasScheme(stored))
        stored.Prepend(kWebPrefix);
    return stored;
}

wxString CStaticLink::GetLaunchAddress() const
{
    return m_mail ? kMailPrefix + m_address : m_address;
}

void CStaticLink::OnLeftDown(wxMouseEvent&)
{
    // With address and label both blank there is nothing to open, and the click does nothing.
    if (m_opener && !m_address.empty())
        m_opener(GetLaunchAddress());
}

void CStaticLink::OnEnter(wxMouseEvent& event)
{
    SetCursor(wxCursor(wxCURSOR_HAND));
    event.Skip();
}

void CStaticLink::OnLeave(wxMouseEvent& event)
{
    SetCursor(wxCursor(wxCURSOR_ARROW));
    event.Skip();
}
