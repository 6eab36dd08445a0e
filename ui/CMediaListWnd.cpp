// The conversion list panel: construction, skin, layout, language and columns.
#include "ui/CMediaListWnd.h"
#include "app/CAppPref.h"
#include "app/skin/CSkinMgr.h"
#include "app/ZunLanguage.h"
#include "controls/AButton.h"
#include "convert/profile/CProfile.h"
#include "convert/probe/MediaItemData.h"
#include "ui/CMediaListCtrl.h"
#include "convert/jobs/ConversionScheduler.h"  // scheduling members (complete types for their deletion)
#include "ui/MediaListJobHost.h"
#include "ui/MainWindowIds.h"
#include <wx/dcmemory.h>
#include <wx/timer.h>
#include <algorithm>

wxDEFINE_EVENT(wxEVT_ENCODING_STATE_CHANGED, wxCommandEvent);

namespace {

constexpr long kListStyle = 0x2825;   // buttons, no lines, multiple, hidden root, full-row
constexpr int kFirstTickMs = 1000;
const wxSize kButtonFace(65, 75);
constexpr int kCaptionAlign = AButton::CAPTION_HCENTRE | AButton::CAPTION_BOTTOM | AButton::CAPTION_VCENTRE;

// Column titles (language texts) and widths: at creation, and the bases AdjustWidth adds to.
constexpr unsigned int kColumnTitle[] = {106, 107, 108, 109, 110};
constexpr int kInitialWidth[] = {210, 80, 80, 80, 90};
// These add up to 538, two less than the 540 of kFixedColumnsWidth, which matches the list being
// two pixels narrower than the panel's client area.
constexpr int kBaseWidth[] = {210, 80, 80, 80, 88};
// Loops index the title and both width arrays with this count, so all of them must change
// together.
constexpr int kColumnCount = 5;
constexpr int kFixedColumnsWidth = 540;
constexpr int kMinColumnWidth = 24;

// The two captions come from different lookups: this one through GetString, the pause caption
// through GetDialogString.
constexpr unsigned int kTrimCaption = 700;
constexpr unsigned int kPauseCaption = 1009;

} // namespace

// The menu id and the button id of a command share one update handler, so both are enabled by the
// same rule.
wxBEGIN_EVENT_TABLE(CMediaListWnd, CSkinPanel)
    EVT_UPDATE_UI(ID_FILE_ADD, CMediaListWnd::OnUpdateFileAdd)
    EVT_UPDATE_UI(ID_FILE_PROPERTIES, CMediaListWnd::OnUpdateFileProperties)
    EVT_BUTTON(ID_BTN_ADD, CMediaListWnd::OnBnClickedAdd)
    EVT_BUTTON(ID_BTN_TRIM, CMediaListWnd::OnBnClickedTrim)
    EVT_BUTTON(ID_BTN_REMOVE, CMediaListWnd::OnBnClickedRemove)
    EVT_UPDATE_UI(ID_BTN_ADD, CMediaListWnd::OnUpdateFileAdd)
    EVT_UPDATE_UI(ID_FILE_CLEAR, CMediaListWnd::OnUpdateFileClear)
    EVT_UPDATE_UI(ID_BTN_CLEAR, CMediaListWnd::OnUpdateFileClear)
    EVT_UPDATE_UI(ID_FILE_REMOVE, CMediaListWnd::OnUpdateFileRemove)
    EVT_UPDATE_UI(ID_FILE_ENCODE, CMediaListWnd::OnUpdateFileEncode)
    EVT_UPDATE_UI(ID_FILE_TRIM, CMediaListWnd::OnUpdateFileTrim)
    EVT_UPDATE_UI(ID_BTN_ENCODE, CMediaListWnd::OnUpdateFileEncode)
    EVT_UPDATE_UI(ID_BTN_STOP, CMediaListWnd::OnUpdateFileStop)
    EVT_UPDATE_UI(ID_BTN_REMOVE, CMediaListWnd::OnUpdateFileRemove)
    EVT_UPDATE_UI(ID_BTN_TRIM, CMediaListWnd::OnUpdateFileTrim)
    EVT_BUTTON(ID_BTN_ENCODE, CMediaListWnd::OnBnClickedEncode)
    EVT_BUTTON(ID_BTN_CLEAR, CMediaListWnd::OnBnClickedClear)
    EVT_BUTTON(ID_BTN_STOP, CMediaListWnd::OnBnClickedStop)
    EVT_TREE_SEL_CHANGED(ID_MEDIA_LIST, CMediaListWnd::OnItemSelectedMediaList)
    EVT_SIZE(CMediaListWnd::OnSize)
    EVT_ERASE_BACKGROUND(CMediaListWnd::OnErase)
    EVT_TIMER(ID_LIST_TIMER, CMediaListWnd::OnTimer)
    EVT_COMMAND(wxID_ANY, wxEVT_TRIM_STATE_CHANGED, CMediaListWnd::OnTrimStateChanged)
wxEND_EVENT_TABLE()

CMediaListWnd::CMediaListWnd(wxWindow* parent) : CSkinPanel(parent, wxID_ANY)
{
    ReadMargins();
    m_bOverwrite = g_pref.GetInt("Overwrite", "Preferences", 0) != 0;

    // Children must exist before PlaceChildren, which stops early without a list. Although
    // CreateChildren is virtual, a call from this constructor runs this class's version, not an
    // override in a derived class.
    CreateChildren();
    PlaceChildren();
    g_skinMgr.AddItem(this);

    // The first tick finds nothing to do and stops the timer (it tidies the gauge and status).
    m_pTimer = new wxTimer(this, ID_LIST_TIMER);
    m_pTimer->Start(kFirstTickMs);
}

// The child windows still exist in this body, because the wxWindow base destroys them afterwards,
// so the list can be emptied here. Jobs are ended first, since they work with the records that go
// with the rows.
CMediaListWnd::~CMediaListWnd()
{
    // However the window goes, no engine outlives it and no runner keeps writing into the
    // status panel or the log window (a no-op after the close handling did it).
    EndAllJobs();
    if (m_pTimer) {
        m_pTimer->Stop();
        delete m_pTimer;
        // Code that tests m_pTimer before using it relies on this null.
        m_pTimer = nullptr;
    }
    // Profile copies go with their rows here, not only on Remove and Clear.
    if (m_pListCtrl)
        m_pListCtrl->DeleteAllItems();
}

// PlaceChildren calls this again on every layout, so the margins of a newly loaded skin take
// effect without rebuilding the panel.
void CMediaListWnd::ReadMargins()
{
    m_nLeftMargin = m_skinInfo.GetInt("LeftMargin", 0, GetIniSection());
    m_nRightMargin = m_skinInfo.GetInt("RightMargin", 0, GetIniSection());
    m_nButtonSpacing = m_skinInfo.GetInt("ButtonSpacing", 0, GetIniSection());
}

void CMediaListWnd::CreateChildren()
{
    // Position and final width come later, from PlaceChildren and LoadSkin. The panel is the
    // parent, so wxWidgets deletes the buttons and the list with it.
    auto make = [this](int id) { return new AButton(this, id, wxPoint(0, 0), kButtonFace, false); };
    m_pBtnAdd = make(ID_BTN_ADD);
    m_pBtnRemove = make(ID_BTN_REMOVE);
    m_pBtnClear = make(ID_BTN_CLEAR);
    m_pBtnStop = make(ID_BTN_STOP);
    m_pBtnTrim = make(ID_BTN_TRIM);
    m_pBtnEncode = make(ID_BTN_ENCODE);

    m_pListCtrl = new CMediaListCtrl(this, ID_MEDIA_LIST, wxPoint(0, 0), wxSize(0, 0), kListStyle,
                                     wxDefaultValidator, "listCtrl");
    InitListCtrl(*m_pListCtrl);
    // Works on a copy, so the shared stock font keeps its weight and size.
    wxFont font = *wxNORMAL_FONT;
    font.SetWeight(wxFONTWEIGHT_LIGHT);
    font.SetPointSize(11);
    m_pListCtrl->SetFont(font);
    m_pListCtrl->SetDropOwner(this);
    m_pListCtrl->EnableMacStyle(true);
}

// Returns null for an id that is not one of the six buttons, so callers with a free choice of id
// must check.
AButton* CMediaListWnd::GetButton(int id) const
{
    switch (id) {
    case ID_BTN_ADD: return m_pBtnAdd;
    case ID_BTN_REMOVE: return m_pBtnRemove;
    case ID_BTN_CLEAR: return m_pBtnClear;
    case ID_BTN_ENCODE: return m_pBtnEncode;
    case ID_BTN_TRIM: return m_pBtnTrim;
    case ID_BTN_STOP: return m_pBtnStop;
    default: return nullptr;
    }
}

void CMediaListWnd::ApplyButtonSkin(AButton* button, const wxString& picture,
                                    const wxString& caption, int extraWidth)
{
    // The extra size is in width alone. PlaceChildren reads the buttons' widths, so a layout has
    // to follow, as it does at the end of LoadSkin.
    button->LoadButtonSkin(picture, false, wxSize(extraWidth, 0));
    button->m_caption = caption;
    button->m_captionAlign = kCaptionAlign;
    button->Refresh();
}

bool CMediaListWnd::LoadSkin(const wxString& folder)
{
    const bool loaded = CSkinPanel::LoadSkin(folder);
    // Stands for all the children, which are made together: before that, the base class's part is
    // all that can be done. The result returned is the base's in either case.
    if (!m_pBtnAdd)
        return loaded;
    const int extra = m_skinInfo.GetInt("BtnExtraWidth", 0, GetIniSection());
    ApplyButtonSkin(m_pBtnAdd, "add", g_language.GetDialogString(ID_BTN_ADD), extra);
    ApplyButtonSkin(m_pBtnRemove, "remove", g_language.GetDialogString(ID_BTN_REMOVE), extra);
    ApplyButtonSkin(m_pBtnClear, "clear", g_language.GetDialogString(ID_BTN_CLEAR), extra);
    // A skin or language change while conversions run keeps the button's pause form.
    if (IsEncoding(true))
        ApplyButtonSkin(m_pBtnEncode, "pause", g_language.GetDialogString(kPauseCaption), extra);
    else
        ApplyButtonSkin(m_pBtnEncode, "encode", g_language.GetDialogString(ID_BTN_ENCODE), extra);
    ApplyButtonSkin(m_pBtnTrim, "trim", g_language.GetString(kTrimCaption), extra);
    ApplyButtonSkin(m_pBtnStop, "stop", g_language.GetDialogString(ID_BTN_STOP), extra);
    // The list wears the skin's colours; a skin that names none keeps the list's own.
    const auto colour = [this](const char* key) {
        return wxColour(m_skinInfo.GetString(key, wxEmptyString, GetIniSection()));
    };
    if (m_pListCtrl)
        m_pListCtrl->SetSkinColours(colour("ListBackgroundColour"), colour("ListStripeColour"),
                                    colour("ListTextColour"));
    PlaceChildren();
    return loaded;
}

void CMediaListWnd::RefreshLanguage()
{
    for (int column = 0; column < kColumnCount; ++column)
        m_pListCtrl->SetColumnText(column, g_language.GetString(kColumnTitle[column]));
    // Status and target names are stored in the rows as finished text, so they must be written
    // again in the new language.
    for (const wxTreeItemId& row : GetRows()) {
        RefreshItemStatus(row);
        RefreshItemTargetName(row);
    }
    RefreshShownRow();
    // Reloading the current skin is what renews the button captions, because LoadSkin fetches them
    // from g_language.
    LoadSkin(g_skinMgr.GetCurSkinPath());
    Refresh();
}

void CMediaListWnd::PlaceChildren()
{
    // Set before the margins and the base layout read the skin, so entries that depend on the
    // language are looked up with the current one.
    m_skinInfo.SetLanguage(&g_language);
    ReadMargins();
    CSkinPanel::PlaceChildren();
    // CreateChildren makes the list after the buttons, so a list that exists also vouches for the
    // six button pointers used below.
    if (!m_pListCtrl)
        return;
    const wxSize client = GetClientSize();
    const int L = m_nLeftMargin, R = m_nRightMargin, S = m_nButtonSpacing, y = m_nButtonY;

    // With a margin of 10, a spacing of 5 and buttons 65 wide, the left group lands at 10, 80 and
    // 150.
    int x = L;
    for (AButton* button : {m_pBtnAdd, m_pBtnRemove, m_pBtnClear}) {
        button->Move(x, y);
        x += button->GetSize().GetWidth() + S;
    }
    // This group is laid from the right edge inwards, so Trim is outermost and Encode innermost.
    // With the same numbers and a client width of 800 they land at 725, 655 and 585.
    x = client.GetWidth() - R;
    for (AButton* button : {m_pBtnTrim, m_pBtnStop, m_pBtnEncode}) {
        x -= button->GetSize().GetWidth();
        button->Move(x, y);
        x -= S;
    }
    // Leaves one pixel free at the sides and the bottom for the frame that DrawBackGround draws.
    // With a client height of 600 and a list top of 78 the height is 521, which ends just above
    // the last pixel row. The lower bound of 1 keeps the size positive in a tiny window.
    m_pListCtrl->SetSize(m_nListX + 1, m_nListY, std::max(1, client.GetWidth() - 2),
                         std::max(1, client.GetHeight() - m_nListY - 1));
    Refresh();
}

void CMediaListWnd::DrawBackGround(wxDC* dc)
{
    if (!dc || m_skinInfo.GetInt("BgMode", 0, GetIniSection()) != 0)
        return;
    const wxSize client = GetClientSize();
    const int W = client.GetWidth();
    dc->SetPen(wxPen(wxColour(190, 190, 190), 1, wxPENSTYLE_SOLID));
    dc->SetBrush(*wxWHITE_BRUSH);
    // Pen and brush work together here: a grey one-pixel frame and a white fill, which remain the
    // whole background if the skin has no picture.
    dc->DrawRectangle(0, 0, W, client.GetHeight());
    dc->SetPen(wxNullPen);

    const wxBitmap* picture = GetBitmap();
    if (!picture || !picture->IsOk())
        return;
    const int bw = picture->GetWidth(), bh = picture->GetHeight();
    // The tiling step below is the width less 6. A picture of 6 pixels would make it zero and the
    // loop would never end.
    if (bw < 7)
        return;
    wxMemoryDC source;
    source.SelectObjectAsSource(*picture);
    const bool mask = picture->GetMask() != nullptr;
    const int middle = bw - 6;
    dc->Blit(0, 0, 3, bh, &source, 0, 0, wxCOPY, mask);
    // The ends, 3 pixels each, are drawn once and the middle is repeated. A picture 10 wide on a
    // panel 20 wide gives tiles of 4 at 3, 7, 11 and 15. The last tile reaches into the right
    // end's place, which is why that end is drawn after the loop.
    for (int x = 3; x < W - 3; x += middle)
        dc->Blit(x, 0, middle, bh, &source, 3, 0, wxCOPY, mask);
    dc->Blit(W - 3, 0, 3, bh, &source, bw - 3, 0, wxCOPY, mask);
}

// Meant to be called once per list, as each call appends another five columns and a root. The root
// has to exist before rows are added, since they are its children.
void CMediaListWnd::InitListCtrl(CMediaListCtrl& list)
{
    for (int column = 0; column < kColumnCount; ++column)
        list.AddColumn(g_language.GetString(kColumnTitle[column]), kInitialWidth[column], 0, -1,
                       true, false);
    list.AddRoot(wxEmptyString);
}

int CMediaListWnd::ColumnWidthFor(int panelWidth, int column)
{
    // Keeps a bad column number from reading past the width array.
    if (column < 0 || column >= kColumnCount)
        return kMinColumnWidth;
    // A panel 1040 wide adds 100 to each column: 310, 180, 180, 180 and 188, together 1038. At 300
    // the share is -48, so an 80 column shrinks to 32; from 260 downwards such a column stays at
    // 24. The division drops remainders, so up to 4 pixels go unused when widening.
    return std::max(kMinColumnWidth, (panelWidth - kFixedColumnsWidth) / 5 + kBaseWidth[column]);
}

void CMediaListWnd::AdjustWidth()
{
    if (!m_pListCtrl)
        return;
    const int width = GetSize().GetWidth();
    for (int column = 0; column < kColumnCount; ++column)
        m_pListCtrl->SetColumnWidth(column, ColumnWidthFor(width, column));
}

void CMediaListWnd::RefreshItemTargetName(wxTreeItemId item)
{
    MediaItemData* data = GetMediaItemData(item);
    if (!data || !data->m_pProfile)
        return;
    // Columns count from 0, so this is the fourth one.
    m_pListCtrl->SetItemText(item, 3, data->m_pProfile->GetProfileShortName());
}

void CMediaListWnd::RefreshItemBackgroundColor()
{
    size_t index = 0;
    for (const wxTreeItemId& row : GetRows()) {
        // Rows 0, 2, 4 and so on in list order get the pale green; the rows between keep the
        // colour they have. Positions shift when rows are added or removed, so the stripes depend
        // on the list as it is at the call.
        if (index++ % 2 == 0)
            m_pListCtrl->SetItemBackgroundColour(row, wxColour(192, 245, 222));
    }
}
