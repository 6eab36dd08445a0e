#include "ui/CPropfileSet.h"
#include "app/CAppPref.h"
#include "app/skin/CSkinMgr.h"
#include "app/ZunLanguage.h"
#include "controls/AButton.h"
#include "controls/CAdvPropCtrl.h"
#include "controls/CDRMListCtrl.h"
#include "controls/wxComboBoxData.h"
#include "controls/wxInputDialog.h"
#include "convert/profile/CProfileFromFile.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListWnd.h"
#include "convert/jobs/OutputNaming.h"
#include "convert/profile/OptionValueRule.h"
#include "convert/profile/ProfileOfferFile.h"
#include "ui/CPropertyDlg.h"
#include "ui/wxFlyWord.h"
#include <wx/combobox.h>
#include <wx/dc.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/textfile.h>
#include <algorithm>
#include <memory>

namespace {

constexpr int kSideBarId = 1062;
constexpr int kGeneralButtonId = 1064;
constexpr int kAdvancedButtonId = 1065;
constexpr int kProfileChoiceId = 1018;
constexpr int kAudioQualityId = 1056;
constexpr int kVideoQualityId = 1054;
constexpr int kBaseNameId = 1020;
const wxSize kPageButtonSize(112, 30);
constexpr int kPageCaptionAlign = AButton::CAPTION_HCENTRE | AButton::CAPTION_VCENTRE;

constexpr unsigned int kLabelTexts[] = {703, 704, 705, 706};
constexpr unsigned int kGeneralCaption = 711;
constexpr unsigned int kAdvancedCaption = 760;
constexpr unsigned int kVideoLabel = 708, kAudioLabel = 709;
constexpr unsigned int kVideoNote = 732, kAudioNote = 733;
constexpr unsigned int kCustomEntryText = 1030;   // "Custom...", after the profiles

// The profile box's last entry, which opens the choice of offered profiles. It is told apart
// from the profiles by its place, never by its words, so a profile may be named alike.
wxString CustomProfileEntry()
{
    return g_language.GetStringOr(kCustomEntryText, "Custom...");
}

wxFont LabelFont()
{
    wxFont font = *wxNORMAL_FONT;
    font.SetWeight(wxFONTWEIGHT_LIGHT);
    font.SetPointSize(11);
    return font;
}

} // namespace

wxBEGIN_EVENT_TABLE(CPropfileSet, CSkinPanel)
    EVT_SIZE(CPropfileSet::OnSize)
    EVT_ERASE_BACKGROUND(CPropfileSet::OnErase)
    EVT_MOVE(CPropfileSet::OnMove)
    EVT_COMBOBOX(kAudioQualityId, CPropfileSet::OnAudioQualityChange)
    EVT_COMBOBOX(kVideoQualityId, CPropfileSet::OnVideoQualityChange)
    EVT_BUTTON(kGeneralButtonId, CPropfileSet::OnGeneral)
    EVT_BUTTON(kAdvancedButtonId, CPropfileSet::OnAdvance)
    EVT_COMBOBOX(kProfileChoiceId, CPropfileSet::OnCbnSelchangeProfile)
    EVT_TEXT(kBaseNameId, CPropfileSet::OnChangePath)
    EVT_COMMAND(wxID_ANY, wxEVT_ENCODING_STATE_CHANGED, CPropfileSet::OnEncodingStateChanged)
wxEND_EVENT_TABLE()

CPropfileSet::CPropfileSet(wxWindow* parent) : CSkinPanel(parent, kSideBarId)
{
    CreateChildren();
    PlaceChildren();
    g_skinMgr.AddItem(this);
}

CPropfileSet::~CPropfileSet()
{
    // The list keeps the chosen profile as its template, the option grid the profiles in
    // hand: neither may outlive the profiles.
    CMainFrame* frame = GetMainFrm();
    if (frame && frame->GetMediaListWnd())
        frame->GetMediaListWnd()->SetProfile(nullptr);
    if (m_pOptionPanel)
        m_pOptionPanel->SetProfile(nullptr);
    m_workList.clear();
    m_profiles.clear();
    m_ownedProfiles.clear();
}

void CPropfileSet::CreateChildren()
{
    m_pBtnGeneral = new AButton(this, kGeneralButtonId, wxPoint(0, 0), kPageButtonSize, false);
    m_pBtnAdvanced = new AButton(this, kAdvancedButtonId, wxPoint(0, 0), kPageButtonSize, false);
    m_pBtnGeneral->m_caption = g_language.GetString(kGeneralCaption);
    m_pBtnAdvanced->m_caption = g_language.GetString(kAdvancedCaption);
    m_pBtnGeneral->m_captionAlign = m_pBtnAdvanced->m_captionAlign = kPageCaptionAlign;

    auto makeCombo = [this](int id) {
        return new wxComboBox(this, id, wxEmptyString, wxPoint(0, 0), wxDefaultSize, 0, nullptr,
                              wxCB_READONLY, wxDefaultValidator, "comboBox");
    };
    m_pProfileChoice = makeCombo(kProfileChoiceId);
    m_pAudioQuality = makeCombo(kAudioQualityId);
    m_pVideoQuality = makeCombo(kVideoQualityId);
    m_pBaseName = new wxTextCtrl(this, kBaseNameId, wxEmptyString, wxPoint(0, 0), wxDefaultSize, 0,
                                 wxDefaultValidator, "text");
    for (size_t i = 0; i < m_labels.size(); ++i) {
        m_labels[i] = new wxFlyWord(this, wxID_ANY, g_language.GetString(kLabelTexts[i]));
        m_labels[i]->SetFont(LabelFont());
    }
    m_generalControls = {m_pProfileChoice, m_pVideoQuality, m_pAudioQuality, m_pBaseName,
                         m_labels[0], m_labels[1], m_labels[2], m_labels[3], nullptr, nullptr};

    m_pOptionPanel = new CAdvPropCtrl(this);
    m_pOptionPanel->Hide();
    // Edits of a start or a duration change the selected rows' trim markers.
    if (CMainFrame* frame = GetMainFrm())
        m_pOptionPanel->SetTrimEventSink(frame->GetMediaListWnd());
    m_advancedControls[0] = m_pOptionPanel;

    InitProfile();
}

wxString CPropfileSet::EntryText(const CProfile& profile)
{
    return profile.GetProfileName(false) + "  (*." + profile.GetDefExt() + ")";
}

void CPropfileSet::ReadAllowedNames()
{
    // Without the file the previous names stay.
    fw::ProfileOfferFile::Read(fw::ProfileOfferFile::DefaultPath(), m_allowedNames);
}

void CPropfileSet::FillProfile()
{
    m_pProfileChoice->Clear();
    m_workList.clear();
    m_pCurProfile = nullptr;
    m_pOptionPanel->SetProfile(nullptr);
    m_profiles.clear();
    m_ownedProfiles.clear();

    // The same files in the same order as the preferences list them, offered by the same rule.
    const wxArrayString files = fw::ProfileOfferFile::ListProfileFiles(g_pref.GetAppProfileDir());
    wxArrayString available;
    for (const wxString& file : files)
        available.Add(fw::ProfileOfferFile::FileNameOf(file));
    for (const wxString& file : files) {
        auto* profile = m_ownedProfiles.emplace_back(std::make_unique<CProfileFromFile>()).get();
        const wxString name = fw::ProfileOfferFile::FileNameOf(file);
        if (!profile->SetProfileFile(file) ||
            !fw::ProfileOfferFile::IsOffered(name, m_allowedNames, available)) {
            m_ownedProfiles.pop_back();
            continue;
        }
        m_profiles.push_back(profile);
    }
    AppendProfileEntries();
}

void CPropfileSet::AppendProfileEntries()
{
    // Listed by the name the user reads, which depends on the interface language.
    std::stable_sort(m_profiles.begin(), m_profiles.end(), fw::ProfileOfferFile::ListedBefore);
    for (CProfile* profile : m_profiles)
        m_pProfileChoice->Append(EntryText(*profile));
}

int CPropfileSet::FindProfile(const wxString& name, bool exact) const
{
    const wxString wanted = name.Lower();
    for (size_t index = 0; index < m_profiles.size(); ++index) {
        const wxString own = m_profiles[index]->GetProfileName(true);
        if (exact ? own == name : own.Lower().Contains(wanted))
            return static_cast<int>(index);
    }
    return -1;
}

void CPropfileSet::InitProfile()
{
    m_pProfileChoice->Clear();
    ReadAllowedNames();
    FillProfile();
    if (!m_profiles.empty()) {
        wxString last = g_pref.GetString("last_profile", "Preferences", wxEmptyString);
        if (last.empty())
            last = "iPod";
        m_profileIndex = std::max(0, FindProfile(last));
    }
    m_pProfileChoice->Append(CustomProfileEntry());
    if (m_profiles.empty()) {
        // Nothing to apply: new rows cannot be added until a profile exists.
        CMainFrame* frame = GetMainFrm();
        if (frame && frame->GetMediaListWnd())
            frame->GetMediaListWnd()->SetProfile(nullptr);
        RefreshProfileList(nullptr);
        return;
    }
    ChooseProfile(m_profileIndex);
}

void CPropfileSet::ChooseProfile(int index)
{
    if (index < 0 || index >= static_cast<int>(m_profiles.size()))
        return;
    m_profileIndex = index;
    m_pProfileChoice->SetSelection(index);
    m_pCurProfile = m_profiles[index];
    m_pOptionPanel->SetProfile(m_pCurProfile);
    CMainFrame* frame = GetMainFrm();
    CMediaListWnd* list = frame ? frame->GetMediaListWnd() : nullptr;
    ProfileList selected;
    if (list) {
        list->SetProfile(m_pCurProfile);
        list->GetProfileList(selected);
    }
    RefreshProfileList(&selected);
    g_pref.PutString("last_profile", m_pCurProfile->GetProfileName(true), "Preferences");
}

void CPropfileSet::OnCbnSelchangeProfile(wxCommandEvent&)
{
    const int selection = m_pProfileChoice->GetSelection();
    if (selection < 0)
        return;
    if (selection >= static_cast<int>(m_profiles.size())) {
        // "Custom...", the entry after the profiles: the offered profile files are chosen in
        // the preferences dialog. A profile whose name holds that word is chosen like any
        // other.
        CPropertyDlg dialog(this, CPropertyDlg::PAGE_ADVANCED);
        dialog.ShowModal();
        if (dialog.IsProfileChanged())
            InitProfile();
        if (m_profileIndex < static_cast<int>(m_profiles.size()))
            m_pProfileChoice->SetSelection(m_profileIndex);
        return;
    }
    ChooseProfile(selection);
}

void CPropfileSet::RefreshProfileList(ProfileList* list)
{
    bool haveList = list && !list->empty();
    bool several = false;
    if (list && list->empty()) {
        const int selection = m_pProfileChoice->GetSelection();
        if (selection >= 0 && selection < static_cast<int>(m_profiles.size()))
            m_pCurProfile = m_profiles[selection];
        m_pOptionPanel->SetProfile(m_pCurProfile);
    } else if (haveList) {
        several = list->size() > 1;
        m_pOptionPanel->RefreshProfileList(list);
    }

    m_rowsInHand = haveList;
    if (haveList)
        m_workList = *list;
    else if (m_pCurProfile)
        m_workList = ProfileList{m_pCurProfile};
    else
        m_workList.clear();
    if (m_workList.empty())
        return;
    CProfile* first = m_workList.front();

    if (!several) {
        const wxString own = first->GetProfileName(true);
        for (size_t index = 0; index < m_profiles.size(); ++index) {
            if (m_profiles[index]->GetProfileName(true) == own) {
                m_pProfileChoice->SetSelection(static_cast<int>(index));
                break;
            }
        }
    }
    m_videoUsable = FillQuality(m_pVideoQuality, "b", m_videoIndex, haveList);
    m_audioUsable = FillQuality(m_pAudioQuality, "ab", m_audioIndex, haveList);

    m_pBaseName->ChangeValue(first->GetOutputBaseName());
    m_nameUsable = haveList && !several;
    m_pBaseName->Enable(m_nameUsable && !m_locked);
    Refresh();
}

bool CPropfileSet::FillQuality(wxComboBox* combo, const wxString& option, int& rememberedIndex,
                               bool rowsInHand)
{
    combo->Clear();
    wxArrayString values;
    CProfile::ListGetArrayVal(&m_workList, option, values);
    const bool usable = rowsInHand && !values.empty();
    combo->Enable(usable && !m_locked);
    CProfile* first = m_workList.front();
    wxString shown = first->GetVal(option);
    if (shown.empty())
        shown = first->GetDefVal(option);
    for (const wxString& value : values)
        combo->Append(value);
    combo->Append(wxComboBoxData::CustomItemName());
    int index = values.Index(shown, true);
    if (index == wxNOT_FOUND) {
        combo->Insert(shown, 0);
        index = 0;
    }
    combo->SetSelection(index);
    rememberedIndex = index;
    return usable;
}

void CPropfileSet::QualityChosen(wxComboBox* combo, const wxString& option, int& rememberedIndex,
                                 unsigned int label, unsigned int note)
{
    wxString chosen = combo->GetStringSelection();
    const int last = static_cast<int>(combo->GetCount()) - 1;
    if (combo->GetSelection() == last) {
        wxInputDialog dialog(this, g_language.GetString(label), wxEmptyString, g_language.GetString(note));
        dialog.SetValueCheck([&option](const wxString& typed) { return fw::OptionValueRule::Refusal(option, typed); });
        if (dialog.ShowModal() != wxID_OK) {   // an empty value counts as Cancel too
            combo->SetSelection(rememberedIndex);
            return;
        }
        chosen = dialog.GetValue();
        if (combo->FindString(chosen, true) == wxNOT_FOUND) {
            combo->Insert(chosen, 0);
            combo->SetSelection(0);
        }
    }
    rememberedIndex = combo->GetSelection();
    CProfile::ListSetVal(&m_workList, option, chosen);
    Refresh();
}

void CPropfileSet::OnVideoQualityChange(wxCommandEvent&)
{
    QualityChosen(m_pVideoQuality, "b", m_videoIndex, kVideoLabel, kVideoNote);
}

void CPropfileSet::OnAudioQualityChange(wxCommandEvent&)
{
    QualityChosen(m_pAudioQuality, "ab", m_audioIndex, kAudioLabel, kAudioNote);
}

void CPropfileSet::OnChangePath(wxCommandEvent&)
{
    if (m_workList.empty())
        return;
    CProfile* first = m_workList.front();
    // The output stays a visible file inside the output folder whatever is typed; while the
    // field is empty or holds only dots the previous name stays.
    first->SetOutputBaseName(fw::OutputNaming::SafeBaseName(m_pBaseName->GetValue(),
                                                         first->GetOutputBaseName()));
}

void CPropfileSet::ShowPage(bool advanced)
{
    m_page = advanced;
    // The profiles in hand again: the selected rows' copies, or (an empty list) the chosen
    // profile alone when no row is selected. The chosen profile is no row: a quality or a name
    // given to it would reach no conversion (rows copy their profile from its file).
    ProfileList copy = m_rowsInHand ? m_workList : ProfileList();
    RefreshProfileList(&copy);
    for (wxWindow* control : m_generalControls) {
        if (control)
            control->Show(!advanced);
    }
    for (wxWindow* control : m_advancedControls) {
        if (control)
            control->Show(advanced);
    }
    m_pBtnGeneral->Load2Button("general", !advanced);
    m_pBtnAdvanced->Load2Button("advance", advanced);
    PlaceChildren();
    Refresh();
}

void CPropfileSet::OnGeneral(wxCommandEvent&)
{
    ShowPage(false);
}

void CPropfileSet::OnAdvance(wxCommandEvent&)
{
    ShowPage(true);
}

void CPropfileSet::OnEncodingStateChanged(wxCommandEvent& event)
{
    m_locked = event.GetInt() != 0;
    for (wxWindow* control : m_generalControls) {
        if (control)
            control->Enable(!m_locked);
    }
    m_pOptionPanel->SetLocked(m_locked);
    // Unlocked, the quality drop-downs and the name field serve the profiles in hand as before
    // the lock: with no row selected they stay disabled, as a choice there would reach no row.
    if (!m_locked) {
        m_pVideoQuality->Enable(m_videoUsable);
        m_pAudioQuality->Enable(m_audioUsable);
        m_pBaseName->Enable(m_nameUsable);
    }
}

void CPropfileSet::OnMove(wxMoveEvent& event)
{
    if (m_pProfileChoice)
        PlaceChildren();
    event.Skip();
}

void CPropfileSet::PlaceChildren()
{
    CSkinPanel::PlaceChildren();
    if (!m_pBtnAdvanced || !m_pBaseName)
        return;
    const wxSize client = GetClientSize();
    const int W = client.GetWidth(), H = client.GetHeight();
    const int m = m_leftMargin;
    m_pBtnGeneral->Move(0, 0);
    m_pBtnAdvanced->Move(W - kPageButtonSize.GetWidth(), 0);
    const int b = m_topGap + m_pBtnGeneral->GetSize().GetHeight();
    const int width = std::max(1, W - 2 * m);
    // Label and control of each row: (label y, control y) below the page buttons.
    const int offsets[4][2] = {{0, 20}, {70, 90}, {125, 145}, {195, 215}};
    wxWindow* inputs[] = {m_pProfileChoice, m_pVideoQuality, m_pAudioQuality, m_pBaseName};
    // The name field as tall as the drop-downs above it: before it is on the screen a GTK text
    // field reports less height than it then needs.
    const int inputHeight = std::max(m_pBaseName->GetBestSize().GetHeight(),
                                     m_pProfileChoice->GetBestSize().GetHeight());
    for (size_t row = 0; row < 4; ++row) {
        m_labels[row]->SetSize(m, b + offsets[row][0], width, -1);
        inputs[row]->SetSize(m, b + offsets[row][1], width, inputHeight);
    }
    const int a = m_pBtnAdvanced->GetSize().GetHeight();
    m_pOptionPanel->SetSize(1, a + 2, std::max(1, W - 2), std::max(1, H - a - 1));
    m_pOptionPanel->Show(m_page);
    Refresh();
}

bool CPropfileSet::LoadSkin(const wxString& folder)
{
    const bool loaded = CSkinPanel::LoadSkin(folder);
    // The option panel's pictures (and the side bar's text colour, which its box takes) change
    // with the skin.
    if (m_pOptionPanel) {
        m_pOptionPanel->LoadSkin(folder);
        // The option grid wears the skin's colours as the conversion list does; a skin that
        // names none keeps the grid's own.
        const auto colour = [this](const char* key) {
            return wxColour(m_skinInfo.GetString(key, wxEmptyString, GetIniSection()));
        };
        CDRMListCtrl* grid = m_pOptionPanel->GetListCtrl();
        grid->SetSkinColours(colour("ListBackgroundColour"), wxNullColour, colour("ListTextColour"));
        grid->SetCategoryColour(colour("ListCategoryColour"));
    }
    if (m_pBtnGeneral) {
        m_pBtnGeneral->Load2Button("general", !m_page);
        m_pBtnAdvanced->Load2Button("advance", m_page);
        PlaceChildren();
    }
    return loaded;
}

void CPropfileSet::RefreshLanguage()
{
    // Relabel the profile entries in the new language, in the new order, keeping the chosen
    // profile and the one the preferences entry returns to.
    const auto profileAt = [this](int index) {
        return index >= 0 && index < static_cast<int>(m_profiles.size()) ? m_profiles[index] : nullptr;
    };
    const CProfile* selected = profileAt(m_pProfileChoice->GetSelection());
    const CProfile* remembered = profileAt(m_profileIndex);
    m_pProfileChoice->Clear();
    AppendProfileEntries();
    m_pProfileChoice->Append(CustomProfileEntry());
    const auto indexOf = [this](const CProfile* profile) {
        const auto found = std::find(m_profiles.begin(), m_profiles.end(), profile);
        return found == m_profiles.end() ? 0 : static_cast<int>(found - m_profiles.begin());
    };
    m_profileIndex = indexOf(remembered);
    if (!m_profiles.empty())
        m_pProfileChoice->SetSelection(indexOf(selected));
    for (size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i]->SetLabel(g_language.GetString(kLabelTexts[i]));
    m_pBtnGeneral->m_caption = g_language.GetString(kGeneralCaption);
    m_pBtnAdvanced->m_caption = g_language.GetString(kAdvancedCaption);
    m_pBtnGeneral->m_captionAlign = m_pBtnAdvanced->m_captionAlign = kPageCaptionAlign;
    m_pBtnGeneral->Refresh();
    m_pBtnAdvanced->Refresh();
    // The custom entries of the quality drop-downs are language texts too.
    for (wxComboBox* combo : {m_pVideoQuality, m_pAudioQuality}) {
        if (combo->GetCount() > 0)
            combo->SetString(combo->GetCount() - 1, wxComboBoxData::CustomItemName());
    }
    m_pOptionPanel->RefreshLanguage();
    PlaceChildren();
    Refresh();
}

void CPropfileSet::DrawBackGround(wxDC* dc)
{
    if (!dc || GetBgMode() != 0 || !GetBitmap() || !GetBitmap()->IsOk())
        return;
    DrawNinePart(*dc, *GetBitmap(), m_border, wxRect(wxPoint(0, 0), GetClientSize()));
}
