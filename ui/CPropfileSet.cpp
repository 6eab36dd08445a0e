#include "ui/CPropfileSet.h"
#include "app/CAppPref.h"
#include "app/CSkinMgr.h"
#include "app/ZunLanguage.h"
#include "convert/CProfileFromFile.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListWnd.h"
#include <wx/choice.h>
#include <wx/dc.h>
#include <wx/dir.h>
#include <wx/stattext.h>
#include <algorithm>

namespace {
constexpr int kSideBarId = 1062;
constexpr int kProfileChoiceId = 1018;
constexpr int kMargin = 20;
} // namespace

wxBEGIN_EVENT_TABLE(CPropfileSet, CSkinPanel)
    EVT_SIZE(CPropfileSet::OnSize)
    EVT_ERASE_BACKGROUND(CPropfileSet::OnErase)
    EVT_CHOICE(kProfileChoiceId, CPropfileSet::OnProfileChosen)
wxEND_EVENT_TABLE()

CPropfileSet::CPropfileSet(wxWindow* parent) : CSkinPanel(parent, kSideBarId)
{
    CreateChildren();
    PlaceChildren();
    g_skinMgr.AddItem(this);
}

CPropfileSet::~CPropfileSet()
{
    CMainFrame* frame = GetMainFrm();
    if (frame && frame->GetMediaListWnd())
        frame->GetMediaListWnd()->SetProfile(nullptr);
    for (CProfile* profile : m_profiles)
        delete profile;
}

void CPropfileSet::CreateChildren()
{
    // The full side bar brings its own numbered labels; this one is a fixed caption.
    m_pLabel = new wxStaticText(this, wxID_ANY, "Profile:");
    m_pChoice = new wxChoice(this, kProfileChoiceId);
    InitProfile();
}

void CPropfileSet::InitProfile()
{
    m_pChoice->Clear();
    for (CProfile* profile : m_profiles)
        delete profile;
    m_profiles.clear();

    wxArrayString files;
    const wxString folder = g_pref.GetAppProfileDir();
    if (wxDir::Exists(folder))
        wxDir::GetAllFiles(folder, &files, "*.pf", wxDIR_FILES);
    files.Sort();
    for (const wxString& file : files) {
        auto* profile = new CProfileFromFile;
        if (!profile->SetProfileFile(file)) {
            delete profile;
            continue;
        }
        m_profiles.push_back(profile);
        m_pChoice->Append(profile->GetProfileName(false) + "  (*." + profile->GetDefExt() + ")");
    }
    const wxString last = g_pref.GetString("last_profile", "Preferences", wxEmptyString);
    int chosen = m_profiles.empty() ? -1 : 0;
    for (size_t index = 0; index < m_profiles.size(); ++index) {
        if (m_profiles[index]->GetProfileName(true) == last)
            chosen = static_cast<int>(index);
    }
    ApplyProfile(chosen);
}

void CPropfileSet::ApplyProfile(int index)
{
    m_pCurProfile = index >= 0 && index < static_cast<int>(m_profiles.size()) ? m_profiles[index] : nullptr;
    if (index >= 0)
        m_pChoice->SetSelection(index);
    CMainFrame* frame = GetMainFrm();
    if (frame && frame->GetMediaListWnd())
        frame->GetMediaListWnd()->SetProfile(m_pCurProfile);
}

void CPropfileSet::OnProfileChosen(wxCommandEvent& event)
{
    ApplyProfile(event.GetSelection());
    if (m_pCurProfile)
        g_pref.PutString("last_profile", m_pCurProfile->GetProfileName(true), "Preferences");
}

void CPropfileSet::RefreshProfileList(ProfileList*) {}

void CPropfileSet::PlaceChildren()
{
    CSkinPanel::PlaceChildren();
    if (!m_pChoice)
        return;
    const wxSize client = GetClientSize();
    m_pLabel->Move(kMargin, kMargin + 30);
    m_pChoice->SetSize(kMargin, kMargin + 50, std::max(1, client.GetWidth() - 2 * kMargin), -1);
    Refresh();
}

bool CPropfileSet::LoadSkin(const wxString& folder)
{
    return CSkinPanel::LoadSkin(folder);
}

void CPropfileSet::RefreshLanguage()
{
    Refresh();
}

void CPropfileSet::DrawBackGround(wxDC* dc)
{
    if (!dc || GetBgMode() != 0 || !GetBitmap() || !GetBitmap()->IsOk())
        return;
    DrawNinePart(*dc, *GetBitmap(), m_border, wxRect(wxPoint(0, 0), GetClientSize()));
}
