/*
 * Shows one check mark per profile file and keeps the stored offer list in step with the marks.
 * Construction lists the profile folder, sorts the profiles and sets the marks from the stored
 * names; after that each toggle, All or None writes the full set of checked names again. The list
 * box and m_profiles share one order, so an item index serves for both and neither may be
 * reordered alone.
 */
#include "ui/CAdvancePanel.h"
#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "convert/profile/CProfileFromFile.h"
#include "convert/profile/ProfileOfferFile.h"
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <algorithm>

using fw::ProfileOfferFile;

namespace {

constexpr unsigned int kExplanationText = 718;
constexpr unsigned int kAllText = 719;
constexpr unsigned int kNoneText = 720;
constexpr unsigned int kNoneCheckedText = 757;
const wxSize kListSize(440, 250);

} // namespace

wxBEGIN_EVENT_TABLE(CAdvancePanel, wxPanel)
    EVT_CHECKLISTBOX(wxID_ANY, CAdvancePanel::OnCheckProfile)
    EVT_BUTTON(CAdvancePanel::ID_ALL, CAdvancePanel::OnAll)
    EVT_BUTTON(CAdvancePanel::ID_NONE, CAdvancePanel::OnNone)
wxEND_EVENT_TABLE()

CAdvancePanel::CAdvancePanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel")
{
    CreateChildren();
    PlaceChildren();
}

// Defined here because the header only forward-declares CProfileFromFile, and destroying the
// unique_ptr elements needs the complete type.
CAdvancePanel::~CAdvancePanel() = default;

void CAdvancePanel::CreateChildren()
{
    wxString explanation = g_language.GetString(kExplanationText);
    // The text may hold a line break as a backslash followed by the letter n. It becomes a real
    // line feed before the label is built, so Wrap treats the parts as separate lines.
    explanation.Replace("\\n", "\n");
    m_pExplanation = new wxStaticText(this, wxID_ANY, explanation);
    // Lines longer than the list would run past the dialog's edge.
    m_pExplanation->Wrap(kListSize.GetWidth());
    m_pList = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, kListSize, 0, nullptr,
                                 wxLB_SINGLE);
    m_pAll = new wxButton(this, ID_ALL, g_language.GetString(kAllText));
    m_pNone = new wxButton(this, ID_NONE, g_language.GetString(kNoneText));
    InitListBox();
}

void CAdvancePanel::PlaceChildren()
{
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    listRow->Add(m_pList);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_pAll);
    buttons->Add(5, 5);
    buttons->Add(m_pNone);
    buttons->Add(10, 10);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_pExplanation);
    column->Add(10, 10);
    column->Add(listRow);
    column->Add(15, 15);
    column->Add(buttons, 0, wxALIGN_RIGHT);
    column->Add(15, 15);
    SetSizer(column);
    Layout();
}

void CAdvancePanel::InitListBox()
{
    const wxArrayString files = ProfileOfferFile::ListProfileFiles(g_pref.GetAppProfileDir());
    for (const wxString& file : files) {
        // A file without a profile name is listed all the same, with an empty label.
        auto profile = std::make_unique<CProfileFromFile>();
        profile->SetProfileFile(file);
        m_profiles.push_back(std::move(profile));
    }
    // Listed by the name the user reads, as the side bar lists them.
    std::stable_sort(m_profiles.begin(), m_profiles.end(), [](const auto& a, const auto& b) {
        // Profiles that compare equal keep the order in which the files were listed. The sort has
        // to come before the list is filled, as row and vector index must match from then on.
        return ProfileOfferFile::ListedBefore(a.get(), b.get());
    });
    // Runs parallel to the rows: available[i] is the file name of row i, by which its mark is
    // looked up below.
    wxArrayString available;
    for (const auto& profile : m_profiles) {
        m_pList->Append(profile->GetProfileName(false));
        available.Add(ProfileOfferFile::FileNameOf(profile->GetFilename()));
    }

    wxArrayString stored;
    // When the read fails the count keeps its 0. Otherwise it takes all names read, including
    // those that match no listed profile.
    const bool haveFile = ProfileOfferFile::Read(ProfileOfferFile::DefaultPath(), stored);
    if (haveFile)
        m_storedCount = static_cast<int>(stored.size());
    for (unsigned int index = 0; index < m_pList->GetCount(); ++index)
        m_pList->Check(index, ProfileOfferFile::IsOffered(available[index], stored, available));
}

int CAdvancePanel::FindProfile(const wxString& fileName) const
{
    for (size_t index = 0; index < m_profiles.size(); ++index) {
        if (ProfileOfferFile::FileNameOf(m_profiles[index]->GetFilename()) == fileName)
            return static_cast<int>(index);
    }
    return -1;
}

wxString CAdvancePanel::GetItemFileName(unsigned int index) const
{
    return index < m_profiles.size() ? ProfileOfferFile::FileNameOf(m_profiles[index]->GetFilename())
                                     : wxString();
}

void CAdvancePanel::RewriteOfferFile()
{
    // Set before the write, so the marks count as changed even when the file can't be written.
    m_changed = true;
    wxArrayString names;
    for (unsigned int index = 0; index < m_pList->GetCount(); ++index) {
        if (m_pList->IsChecked(index))
            names.Add(GetItemFileName(index));
    }
    // A failed write (a read-only bundle) is not reported: the side bar keeps its list.
    ProfileOfferFile::Write(ProfileOfferFile::DefaultPath(), names);
    // Counts the names handed to Write, whether or not the file took them, so IsNoneProfileChecked
    // follows the marks on screen.
    m_storedCount = static_cast<int>(names.size());
}

void CAdvancePanel::CheckAll(bool check)
{
    // Check sends no event, so OnCheckProfile doesn't run for the rows and the caller rewrites the
    // file once, after the last mark.
    for (unsigned int index = 0; index < m_pList->GetCount(); ++index)
        m_pList->Check(index, check);
}

void CAdvancePanel::OnCheckProfile(wxCommandEvent&)
{
    RewriteOfferFile();
}

void CAdvancePanel::OnAll(wxCommandEvent&)
{
    CheckAll(true);
    RewriteOfferFile();
}

void CAdvancePanel::OnNone(wxCommandEvent&)
{
    CheckAll(false);
    RewriteOfferFile();
}

bool CAdvancePanel::IsNoneProfileChecked()
{
    // An untouched page never brings up the message, even with no file and a count of 0. After
    // None the page is changed and the count is 0, so it does; checking one profile makes the
    // count 1 and ends that.
    if (!m_changed || m_storedCount > 0)
        return false;
    wxMessageBox(g_language.GetString(kNoneCheckedText), "Message", wxOK | wxCENTRE, this);
    return true;
}
