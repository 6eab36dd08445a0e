/*
 * Runs the preferences dialog, whose three pages all exist from the start while the layout shows
 * one at a time. SwitchToPage is the common path for changing page: it asks the Advanced page for
 * leave, then rebuilds the sizers, reloads the button pictures and resizes, in that order.
 * RequestClose asks the same question before ending the dialog. Changes to the overwrite choice,
 * the job count and the snapshot folder go to the preferences from their own event handlers, so
 * closing has nothing left to save for them.
 */
#include "ui/CPropertyDlg.h"
#include "app/CAppPref.h"
#include "app/skin/CSkinMgr.h"
#include "app/skin/DialogPlacement.h"
#include "app/skin/LanguageMessageBox.h"
#include "app/ZunLanguage.h"
#include "controls/AButton.h"
#include "ui/CAdvancePanel.h"
#include "convert/jobs/ConversionScheduler.h"
#include "ui/CGeneralPanel.h"
#include "ui/CSnapPanel.h"
#include <wx/dcclient.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>

namespace {

// Indexed by the Page values, as is kPagePictures: the entries must stay in the order General,
// Snapshot, Advanced.
constexpr unsigned int kPageTitles[] = {711, 712, 713};
constexpr unsigned int kSnapFolderRefused = 758;
constexpr unsigned int kSnapChooserTitle = 1042;
const char* const kPagePictures[] = {"s_general", "s_snap", "s_advance"};
constexpr int kCaptionAlign = AButton::CAPTION_HCENTRE | AButton::CAPTION_BOTTOM;
constexpr int kBandHeight = 60;
const wxSize kPageButtonSize(80, 60);
const wxSize kPlacementSize(800, 600);
// Used only for the layout made in the constructor. Returning to General later uses PageSize,
// which is 480 x 340 rather than 480 x 360.
const wxSize kFirstLayoutSize(480, 360);

// There is no range check, so the page must be 0 to 2.
wxString PageTitle(int page)
{
    return g_language.GetString(kPageTitles[page]);
}

int PageOfButton(int id)
{
    switch (id) {
    case CPropertyDlg::ID_PAGE_SNAPSHOT: return CPropertyDlg::PAGE_SNAPSHOT;
    case CPropertyDlg::ID_PAGE_ADVANCED: return CPropertyDlg::PAGE_ADVANCED;
    default: return CPropertyDlg::PAGE_GENERAL;
    }
}

} // namespace

wxBEGIN_EVENT_TABLE(CPropertyDlg, wxDialog)
    EVT_CLOSE(CPropertyDlg::OnCloseWindow)
    EVT_PAINT(CPropertyDlg::OnPaint)
    EVT_BUTTON(CPropertyDlg::ID_PAGE_GENERAL, CPropertyDlg::OnPageButton)
    EVT_BUTTON(CPropertyDlg::ID_PAGE_SNAPSHOT, CPropertyDlg::OnPageButton)
    EVT_BUTTON(CPropertyDlg::ID_PAGE_ADVANCED, CPropertyDlg::OnPageButton)
    EVT_BUTTON(CSnapPanel::ID_BROWSE, CPropertyDlg::OnChooseSnapFolder)
    EVT_BUTTON(CSnapPanel::ID_OPEN, CPropertyDlg::OnOpenSnapFolder)
    EVT_RADIOBOX(CGeneralPanel::ID_OVERWRITE, CPropertyDlg::OnOverwrite)
    EVT_COMBOBOX(CGeneralPanel::ID_PROGRESS_NUM, CPropertyDlg::OnProgressNum)
    EVT_CHAR_HOOK(CPropertyDlg::OnCharHook)
wxEND_EVENT_TABLE()

CPropertyDlg::CPropertyDlg(wxWindow* parent, int page)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxPoint(-1, -1), wxSize(500, 500),
               wxDEFAULT_DIALOG_STYLE, "dialog"),
      m_firstPage(page)
{
    SetSize(kPlacementSize);
    // Escape goes through the close request like the close box, so the same refusal applies.
    SetEscapeId(wxID_NONE);

    // General is always laid out first, so the dialog is complete before another page is asked
    // for. If SwitchToPage then refuses, General simply stays.
    CreateChildren();
    SetTitle(PageTitle(PAGE_GENERAL));
    PlaceChildren(PAGE_GENERAL);
    LoadPageButtons(PAGE_GENERAL);
    ShowPageSize(kFirstLayoutSize);
    if (page == PAGE_SNAPSHOT || page == PAGE_ADVANCED)
        SwitchToPage(page);
    // Placed once, over the main window, in the first page's size; later pages keep the
    // top-left corner.
    fw::CentreOverOwner(this);
}

CPropertyDlg::~CPropertyDlg() = default;

void CPropertyDlg::CreateChildren()
{
    wxBitmap band;
    {
        // The inner block ends the silence right after the load, so later errors are logged as
        // usual.
        wxLogNull quiet;   // a missing picture leaves the band white
        band.LoadFile(g_skinMgr.GetCurSkinPath() + "/preferences-bg.bmp", wxBITMAP_TYPE_BMP);
    }
    // The band picture and the separator below are never added to a sizer, so they keep their
    // place when the pages change.
    m_pBackground = new wxStaticBitmap(this, wxID_ANY, band.IsOk() ? band : wxBitmap(),
                                       wxDefaultPosition, wxDefaultSize, 0);

    m_pGeneral = new CGeneralPanel(this);
    m_pSnap = new CSnapPanel(this);
    m_pAdvance = new CAdvancePanel(this);

    m_pBtnGeneral = new AButton(this, ID_PAGE_GENERAL, wxPoint(0, 0), kPageButtonSize, false);
    m_pBtnSnapshot = new AButton(this, ID_PAGE_SNAPSHOT, wxPoint(0, 0), kPageButtonSize, false);
    m_pBtnAdvanced = new AButton(this, ID_PAGE_ADVANCED, wxPoint(0, 0), kPageButtonSize, false);
    // Made 800 wide, more than the 480 of any page, so it spans the dialog without being resized.
    m_pSeparator = new wxStaticLine(this, wxID_ANY, wxPoint(0, kBandHeight),
                                    wxSize(kPlacementSize.GetWidth(), 1), wxLI_HORIZONTAL);

    for (int page = PAGE_GENERAL; page <= PAGE_ADVANCED; ++page) {
        AButton* button = GetPageButton(page);
        button->m_caption = PageTitle(page);
        button->m_captionAlign = kCaptionAlign;
    }
}

AButton* CPropertyDlg::GetPageButton(int page) const
{
    switch (page) {
    case PAGE_GENERAL: return m_pBtnGeneral;
    case PAGE_SNAPSHOT: return m_pBtnSnapshot;
    case PAGE_ADVANCED: return m_pBtnAdvanced;
    // Callers passing a page from outside must expect null here; the loops in this class stay
    // within the three pages.
    default: return nullptr;
    }
}

wxSize CPropertyDlg::PageSize(int page)
{
    return page == PAGE_ADVANCED ? wxSize(480, 460) : wxSize(480, 340);
}

void CPropertyDlg::LoadPageButtons(int page)
{
    for (int each = PAGE_GENERAL; each <= PAGE_ADVANCED; ++each) {
        AButton* button = GetPageButton(each);
        // The picture of the current page's button is loaded with true and the other two with
        // false, so all three are reloaded at each switch to move the highlight.
        button->Load2Button(kPagePictures[each], each == page);
        // The layout takes each button as large as its picture.
        button->SetMinSize(button->GetSize());
    }
}

void CPropertyDlg::PlaceChildren(int page)
{
    // The windows leave the previous layout before the new one takes them.
    SetSizer(nullptr, true);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(0, 0);
    buttonRow->Add(m_pBtnGeneral);
    buttonRow->Add(5, 5);
    buttonRow->Add(m_pBtnSnapshot);
    buttonRow->Add(5, 5);
    buttonRow->Add(m_pBtnAdvanced);

    auto* pageColumn = new wxBoxSizer(wxVERTICAL);
    pageColumn->Add(25, 25);
    // In the order of the Page values, because the loop compares the index with the page.
    wxWindow* const pages[] = {m_pGeneral, m_pSnap, m_pAdvance};
    for (int each = PAGE_GENERAL; each <= PAGE_ADVANCED; ++each) {
        // Sizers give hidden windows no room, so the minimum size that ShowPageSize reads covers
        // the visible page alone.
        pages[each]->Show(each == page);
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(pages[each]);
        pageColumn->Add(box);
    }
    pageColumn->Add(25, 25);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(25, 25);
    body->Add(pageColumn);
    body->Add(25, 25);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(buttonRow);
    top->Add(body);
    SetSizer(top);
    Layout();
    m_curPage = page;
}

void CPropertyDlg::ShowPageSize(const wxSize& size)
{
    // This sets the outer size, title bar included, so the client area is lower than the page size
    // asked for. If 480 x 340 leaves 300 and the sizer needs 350, the client height is raised to
    // 350. The width is never raised.
    SetSize(size);
    // GTK's controls are taller than the ones these sizes were made for: a page that does not
    // fit makes the dialog taller rather than cutting off its lower controls.
    const int needed = GetSizer() ? GetSizer()->GetMinSize().GetHeight() : 0;
    const wxSize client = GetClientSize();
    if (needed > client.GetHeight())
        SetClientSize(client.GetWidth(), needed);
    Layout();
}

bool CPropertyDlg::SwitchToPage(int page)
{
    if (page != PAGE_SNAPSHOT && page != PAGE_ADVANCED)
        page = PAGE_GENERAL;
    // Tested before anything is touched, so a refusal leaves the title, layout and buttons alone.
    // The current page plays no part: while no profile is checked, only a switch to Advanced goes
    // through.
    if (page != PAGE_ADVANCED && m_pAdvance->IsNoneProfileChecked())
        return false;
    SetTitle(PageTitle(page));
    PlaceChildren(page);
    // PlaceChildren has laid the buttons out with their earlier minimum sizes; the sizes set here
    // are picked up by the layout in ShowPageSize, which therefore comes after.
    LoadPageButtons(page);
    ShowPageSize(PageSize(page));
    Refresh();
    return true;
}

void CPropertyDlg::OnPageButton(wxCommandEvent& event)
{
    SwitchToPage(PageOfButton(event.GetId()));
}

bool CPropertyDlg::IsOverwrite() const
{
    return m_pGeneral->IsOverwrite();
}

int CPropertyDlg::GetMaxProgressNum() const
{
    // Works from the combo box's present text, so it can still be read after ShowModal returns, as
    // long as the dialog object exists.
    return fw::ConversionScheduler::ParseJobCount(m_pGeneral->GetProgressNumText());
}

bool CPropertyDlg::IsProfileChanged() const
{
    return m_pAdvance->IsChanged();
}

void CPropertyDlg::OnPaint(wxPaintEvent&)
{
    // A paint handler has to create a wxPaintDC even if it draws little, or the system may keep
    // asking for a repaint.
    wxPaintDC dc(this);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(wxPen(*wxWHITE, 1));
    dc.DrawRectangle(0, 0, GetClientSize().GetWidth(), kBandHeight);
}

void CPropertyDlg::OnOverwrite(wxCommandEvent&)
{
    g_pref.PutInt("Overwrite", m_pGeneral->IsOverwrite() ? 1 : 0, "Preferences");
}

void CPropertyDlg::OnProgressNum(wxCommandEvent&)
{
    // The parsed number is stored, not the text in the box, so the preference matches what
    // GetMaxProgressNum returns.
    g_pref.PutString("ProgressNum", wxString::Format("%d", GetMaxProgressNum()), "Preferences");
}

void CPropertyDlg::OnChooseSnapFolder(wxCommandEvent&)
{
    wxString start = m_pSnap->GetFolder();
    // A folder that does not exist gives the chooser nowhere to start, so it opens at the default
    // one.
    if (!wxFileName::DirExists(start))
        start = CSnapPanel::GetDefaultSnapPath();
    wxDirDialog chooser(this, g_language.GetString(kSnapChooserTitle), start,
                        wxDD_DEFAULT_STYLE | wxDD_NEW_DIR_BUTTON);
    if (chooser.ShowModal() != wxID_OK)
        return;
    ApplySnapFolder(chooser.GetPath());
}

bool CPropertyDlg::ApplySnapFolder(const wxString& folder)
{
    // The check comes before both changes, so a refused folder alters neither the page nor the
    // preference.
    if (!fw::AcceptWritableFolder(folder, kSnapFolderRefused, this))
        return false;
    m_pSnap->SetFolder(folder);
    g_pref.PutString("SnapPath", folder, "Preferences");
    return true;
}

void CPropertyDlg::OnOpenSnapFolder(wxCommandEvent&)
{
    const wxString folder = m_pSnap->GetFolder();
    g_pref.PutString("SnapPath", folder, "Preferences");
    // Update repaints at once, before the possibly slow start of the file manager.
    Refresh();
    Update();
    // The default folder is made with the first snapshot: opening it before that makes it, as
    // the preview's own Open button does.
    if (!folder.empty() && !wxFileName::DirExists(folder)) {
        wxLogNull quiet;
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    }
    // Tested again because Mkdir may have failed silently; in that case, or with an empty folder,
    // nothing is opened.
    if (wxFileName::DirExists(folder))
        fw::OpenFolder(folder, this);
}

bool CPropertyDlg::RequestClose()
{
    if (m_pAdvance->IsNoneProfileChecked())
        return false;
    // EndModal is valid only while the modal loop runs. Hiding a dialog shown without one keeps
    // the object, so its answers can still be read.
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
    return true;
}

void CPropertyDlg::OnCloseWindow(wxCloseEvent& event)
{
    if (RequestClose())
        return;
    // Close() from the Escape key can be vetoed, so a refusal keeps the dialog open exactly as
    // with the close box.
    if (event.CanVeto()) {
        event.Veto();
        return;
    }
    // A forced close (the application quits) cannot be refused.
    if (IsModal())
        EndModal(wxID_OK);
}

void CPropertyDlg::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE) {
        Close();
        return;
    }
    // Other keys must be passed on, or the controls would receive no typing or Tab navigation.
    event.Skip();
}
