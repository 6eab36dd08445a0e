/*
 * Runs the strip that shows the output folder, with buttons to choose another and to open it. The
 * read-only path field holds the current folder: it is filled from the preferences when the
 * children are created, and its text is written back when a folder is set, when the folder is
 * opened and when the panel is destroyed. Margins come from the skin and feed PlaceChildren, which
 * must run again whenever they or the label texts change. The visible caption is painted with the
 * background, while a hidden label only reserves the room for it.
 */
#include "ui/COutputPanel.h"
#include "app/CAppPref.h"
#include "app/skin/CSkinMgr.h"
#include "app/ZunLanguage.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListWnd.h"
#include "app/DesktopFolders.h"
#include "app/skin/LanguageMessageBox.h"
#include "ui/MainWindowIds.h"
#include <wx/button.h>
#include <wx/dc.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <algorithm>

namespace {
constexpr unsigned int kBrowseText = 1021;
constexpr unsigned int kOpenText = 1023;
constexpr unsigned int kDrawnCaptionText = 1033;
constexpr unsigned int kCaptionLabelText = 0x850409;
constexpr unsigned int kStatusText = 0x850407;
const char* const kSection = "Preferences";
const char* const kOutputDirKey = "OutputDir";

// A text missing from the language leaves the present label in place instead of blanking it.
void SetLabelIfAny(wxWindow* window, unsigned int dialogText)
{
    const wxString text = g_language.GetDialogString(dialogText);
    if (window && !text.empty())
        window->SetLabel(text);
}
} // namespace

wxBEGIN_EVENT_TABLE(COutputPanel, CSkinPanel)
    EVT_BUTTON(ID_OUTPUT_BROWSE, COutputPanel::OnBrowse)
    EVT_UPDATE_UI(ID_OUTPUT_BROWSE, COutputPanel::OnUpdateBrowse)
    EVT_BUTTON(ID_OUTPUT_OPEN, COutputPanel::OnOpen)
    EVT_SIZE(COutputPanel::OnSize)
    EVT_ERASE_BACKGROUND(COutputPanel::OnErase)
wxEND_EVENT_TABLE()

COutputPanel::COutputPanel(wxWindow* parent) : CSkinPanel(parent, wxID_ANY)
{
    // The order matters: the layout needs both the margins and the children. The panel registers
    // with the skin manager last, when it is complete.
    ReadMargins();
    CreateChildren();
    PlaceChildren();
    g_skinMgr.AddItem(this);
}

COutputPanel::~COutputPanel()
{
    // The child windows are destroyed later, by the wxWindow destructor, so the path field can
    // still be read here.
    SaveOutputDir();
}

void COutputPanel::ReadMargins()
{
    // A key the skin does not name leaves the margin at -1, as if it were unset.
    auto read = [this](const char* key) {
        const wxString value = m_skinInfo.GetString(key, wxEmptyString, GetIniSection());
        long number = 0;
        // ToLong accepts only a text that is a number as a whole, so "12px" also gives -1.
        // PlaceChildren treats a negative margin as 0.
        return value.ToLong(&number) ? static_cast<int>(number) : -1;
    };
    m_leftMargin = read("LeftMargin");
    m_topMargin = read("TopMargin");
    m_hSpacing = read("HSpacing");
    m_rightMargin = read("RightMargin");
}

void COutputPanel::CreateChildren()
{
    // PlaceChildren reads these widths, 120 and 80, back from the buttons and keeps them; only the
    // heights are worked out again.
    m_pBrowse = new wxButton(this, ID_OUTPUT_BROWSE, g_language.GetDialogString(kBrowseText),
                             wxDefaultPosition, wxSize(120, -1));
    m_pOpen = new wxButton(this, ID_OUTPUT_OPEN, g_language.GetDialogString(kOpenText),
                           wxDefaultPosition, wxSize(80, -1));
    // The label measures the room before the path field, so it takes the language's text at
    // once rather than after the first language change.
    const wxString caption = g_language.GetDialogString(kCaptionLabelText);
    m_pCaption = new wxStaticText(this, ID_OUTPUT_CAPTION, caption.empty() ? wxString("Destination:") : caption);
    m_pCaption->Hide();
    m_pStatusText = new wxTextCtrl(this, ID_OUTPUT_STATUS, "Ready");
    m_pStatusText->Hide();
    // Created last: PlaceChildren tests this pointer, and once it is set the caption, which is
    // used there without a test, exists too.
    m_pPath = new wxTextCtrl(this, ID_OUTPUT_PATH, wxEmptyString, wxDefaultPosition,
                             wxDefaultSize, wxTE_READONLY);

    wxString folder = g_pref.GetString(kOutputDirKey, kSection, wxEmptyString);
    if (folder.empty())
        folder = fw::GetDefaultOutputFolder();
    // A folder that cannot be made is reported but still shown, so the stored choice is not
    // replaced by the default.
    if (!wxFileName::Exists(folder) && !EnsureFolder(folder))
        wxMessageBox(folder + "create failed.", "Message", wxOK, this);
    m_pPath->ChangeValue(folder);
}

bool COutputPanel::EnsureFolder(const wxString& folder)
{
    if (folder.empty())
        return false;
    if (wxFileName::DirExists(folder))
        return true;
    // Silences the wxWidgets error log for a failed Mkdir; the return value is the only report,
    // and each caller decides whether to tell the user.
    wxLogNull quiet;
    return wxFileName::Mkdir(folder, 0775, wxPATH_MKDIR_FULL);
}

void COutputPanel::PlaceChildren()
{
    CSkinPanel::PlaceChildren();
    if (!m_pPath || !m_pBrowse || !m_pOpen)
        return;
    // Unset margins (-1) count as 0.
    const int L = std::max(0, m_leftMargin), T = std::max(0, m_topMargin);
    const int S = std::max(0, m_hSpacing), R = std::max(0, m_rightMargin);
    const wxSize client = GetClientSize();

    m_pCaption->Move(L, T);
    m_pCaption->SetSize(m_pCaption->GetBestSize());
    m_pCaption->Hide();

    // GTK's entries and buttons are taller than the skin's 18-pixel row: take their natural
    // height and keep the row inside the panel.
    const int rowHeight = std::max({18, m_pPath->GetBestSize().GetHeight(),
                                    m_pBrowse->GetBestSize().GetHeight()});
    // With a top margin of 5, a 34-pixel row would start at 9 and end at 43. In a panel 40 high
    // that does not fit, so it is centred at (40 - 34) / 2 = 3. A row taller than the panel starts
    // at 0.
    int y = T + 4;
    if (y + rowHeight > client.GetHeight())
        y = std::max(0, (client.GetHeight() - rowHeight) / 2);
    // The path field starts after the hidden caption's width and takes what the buttons leave. For
    // example, with L = 10, S = 6, R = 10, a caption 80 wide and a client width of 600, x is 98
    // and the path gets 600 - 98 - 120 - 80 - 6 - 10 = 286. In a very narrow panel it shrinks to
    // 1, never to zero or below.
    int x = 2 * L + m_pCaption->GetBestSize().GetWidth() - 2;
    const int browseWidth = m_pBrowse->GetSize().GetWidth();
    const int openWidth = m_pOpen->GetSize().GetWidth();
    const int pathWidth = std::max(1, client.GetWidth() - x - browseWidth - openWidth - S - R);

    m_pPath->SetSize(x, y, pathWidth, rowHeight);
    x += pathWidth + S;
    m_pBrowse->SetSize(x, y, browseWidth, rowHeight);
    x += browseWidth + S;
    m_pOpen->SetSize(x, y, openWidth, rowHeight);
    Refresh();
}

void COutputPanel::DrawBackGround(wxDC* dc)
{
    // Without a usable picture, or in another background mode, neither the background nor the
    // caption is drawn here.
    if (!dc || GetBgMode() != 0 || !GetBitmap() || !GetBitmap()->IsOk())
        return;
    const wxBitmap& picture = *GetBitmap();
    const wxRect whole(wxPoint(0, 0), GetClientSize());
    const wxSize size = picture.GetSize();
    // The part of the picture inside its border: a 20 x 20 picture with a border of 4 gives a 12 x
    // 12 area at (4, 4).
    const wxRect centre(m_border, m_border, size.GetWidth() - 2 * m_border,
                        size.GetHeight() - 2 * m_border);
    // The tiles are laid over the whole panel, so the border pieces have to be drawn after them or
    // they would be covered.
    TileBitmap(*dc, picture, centre, whole);
    DrawNinePart(*dc, picture, m_border, whole);

    const wxString caption = g_language.GetDialogString(kDrawnCaptionText);
    if (caption.empty())
        return;
    dc->SetFont(GetFont());
    dc->SetTextForeground(GetForegroundColour());
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Level with the path field's text rather than at a fixed offset: GTK rows are taller.
    const wxRect field = m_pPath ? m_pPath->GetRect() : wxRect(0, m_topMargin + 4, 0, 18);
    // Centres the text on the field: a field at 9, 34 high, with 16-pixel characters gives y = 9 +
    // 18 / 2 = 18.
    const int y = field.y + (field.height - dc->GetCharHeight()) / 2;
    dc->DrawText(caption, std::max(0, m_leftMargin), y);
}

void COutputPanel::RefreshLanguage()
{
    SetLabelIfAny(m_pOpen, kOpenText);
    SetLabelIfAny(m_pBrowse, kBrowseText);
    SetLabelIfAny(m_pCaption, kCaptionLabelText);
    SetLabelIfAny(m_pStatusText, kStatusText);
    // The hidden caption may have a new width in the new language, and the path field's left edge
    // depends on it.
    PlaceChildren();
    Refresh();
}

bool COutputPanel::LoadSkin(const wxString& folder)
{
    const bool loaded = CSkinPanel::LoadSkin(folder);
    // Read again after the base class has loaded the skin, even if that failed; the new values
    // take effect at the next PlaceChildren.
    ReadMargins();
    return loaded;
}

void COutputPanel::SaveOutputDir()
{
    if (m_pPath)
        g_pref.PutString(kOutputDirKey, m_pPath->GetValue(), kSection);
}

wxString COutputPanel::GetOutputDir() const
{
    return m_pPath ? m_pPath->GetValue() : wxString();
}

void COutputPanel::SetOutputDir(const wxString& folder)
{
    // ChangeValue, unlike SetValue, sends no text event.
    m_pPath->ChangeValue(folder);
    SaveOutputDir();
}

void COutputPanel::OnBrowse(wxCommandEvent&)
{
    const wxString folder = m_pPath->GetValue();
    EnsureFolder(folder);   // so that the chooser can start there; a failure is not reported
    wxDirDialog dialog(this, wxEmptyString, folder, wxDD_DEFAULT_STYLE | wxDD_NEW_DIR_BUTTON);
    // Cancelling leaves both the field and the preference as they were, though the folder shown
    // may have just been created.
    if (dialog.ShowModal() == wxID_OK)
        SetOutputDir(dialog.GetPath());
}

void COutputPanel::OnUpdateBrowse(wxUpdateUIEvent& event)
{
    // With no main frame or no list there are no jobs to ask about, and the button stays enabled.
    CMainFrame* frame = GetMainFrm();
    CMediaListWnd* list = frame ? frame->GetMediaListWnd() : nullptr;
    // Paused jobs resume into the folder they were started with.
    event.Enable(!list || !list->HasActiveJobs());
}

void COutputPanel::OnOpen(wxCommandEvent&)
{
    SaveOutputDir();
    Refresh();
    const wxString folder = m_pPath->GetValue();
    // The stored folder may have been deleted since it was chosen, so it is made again before
    // opening. The result is not checked and OpenFolder is called either way.
    EnsureFolder(folder);
    fw::OpenFolder(folder, this);
}
