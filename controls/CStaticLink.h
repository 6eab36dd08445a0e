#pragma once
// The port's own label first: the generic header alone would keep it from being declared.
#include <wx/stattext.h>
#include <wx/generic/stattextg.h>

#include <functional>

// A label that behaves as a hyperlink: drawn underlined in the default text colour, the hand
// cursor while the pointer is over it, and a left click opens its address with the desktop's
// default handler (a web address, or a mail address for a mail link).
//
// It is a window of its own rather than the toolkit's native label, which on GTK receives no
// mouse events. Main thread only.
class CStaticLink : public wxGenericStaticText {
public:
    // An empty address takes the label. A mail link stores its address without a "mailto:"
    // in front; a web link without a scheme ("example.org/x") gets "http://" in front, while an
    // address that names its scheme already ("https://...", "mailto:...") is kept as it is.
    CStaticLink(wxWindow* parent, wxWindowID id, wxString label, wxString address, bool mail,
                wxPoint pos);

    // The address as stored, and what a click opens ("mailto:" + address for a mail link).
    const wxString& GetAddress() const { return m_address; }
    bool IsMail() const { return m_mail; }
    wxString GetLaunchAddress() const;

    // The stored form of `address` for a link labelled `label` (the rules above).
    static wxString NormaliseAddress(const wxString& label, const wxString& address, bool mail);
    // Whether `address` begins with a scheme: "name://" or one of the schemes written without
    // slashes ("mailto:", "news:", "tel:", ...).
    static bool HasScheme(const wxString& address);

    // What opens the address: unless replaced (tests replace it), the desktop's default handler,
    // with a message naming the address when no handler could be started.
    using Opener = std::function<bool(const wxString&)>;
    void SetOpener(Opener opener) { m_opener = std::move(opener); }

    void OnLeftDown(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);

private:
    wxString m_address;
    bool m_mail = false;
    Opener m_opener;

    wxDECLARE_EVENT_TABLE();
};
