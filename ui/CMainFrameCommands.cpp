// The main frame's menu bar, its event table and its commands, and the closing of the window.
#include "ui/CMainFrame.h"
#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "app/skin/DialogPlacement.h"
#include "app/skin/LanguageMessageBox.h"
#include "controls/AButton.h"
#include "ui/CAbout.h"
#include "ui/CChooseDlg.h"
#include "ui/CInfoDlg.h"
#include "ui/CLogWnd.h"
#include "ui/CMediaListWnd.h"
#include "ui/CPropertyDlg.h"
#include "ui/CPropfileSet.h"
#include "ui/MainWindowIds.h"
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

namespace {

constexpr unsigned int kCloseQuestionText = 173;
constexpr unsigned int kCloseQuestionCaption = 174;
constexpr unsigned int kLogTitleText = 755;
constexpr unsigned int kNoFeedbackAddressText = 1022;
constexpr size_t kEncodeMenuIndex = 2;
constexpr size_t kSettingsMenuIndex = 3;

// Labels used when the language file has no entry: the toolkit refuses menu items without a
// label, and an empty item would be of no use.
struct FallbackLabel {
    int id;
    const char* text;
};
const FallbackLabel kFallbackLabels[] = {
    {LABEL_MENU_FILE, "File"},
    {LABEL_MENU_EDIT, "Edit"},
    {LABEL_MENU_CONVERT, "Convert"},
    {LABEL_MENU_SETTINGS, "Settings"},
    {LABEL_MENU_HELP, "Help"},
    {MenuLabelNumber(ID_FILE_ADD), "Add Files..."},
    {MenuLabelNumber(ID_FILE_REMOVE), "Remove"},
    {MenuLabelNumber(ID_FILE_CLEAR), "Clear List"},
    {MenuLabelNumber(ID_FILE_ENCODE), "Start Encoding"},
    {LABEL_ENCODE_PAUSE, "Pause Encoding"},
    {MenuLabelNumber(ID_FILE_TRIM), "Trim..."},
    {MenuLabelNumber(ID_FILE_STOP), "Stop Encoding"},
    {MenuLabelNumber(ID_FILE_EXIT), "Quit\tCtrl+Q"},
    {MenuLabelNumber(ID_HELP_CONTENTS), "Help Contents"},
    {MenuLabelNumber(ID_HELP_FEEDBACK), "Send Feedback..."},
    {MenuLabelNumber(ID_LANGUAGE_MENU), "Language"},
    {LABEL_PREFERENCES, "Preferences..."},
    {LABEL_ABOUT, "About "},
    {MenuLabelNumber(ID_SHOW_INFORMATION), "File Information"},
    {MenuLabelNumber(ID_CHANGE_SKIN), "Choose Skin..."},
};

// Menu label `number` of the language file, else the compiled-in fallback.
wxString MenuLabel(int number)
{
    const wxString text = g_language.GetSubMenuItem(static_cast<unsigned int>(number));
    if (!text.empty())
        return text;
    for (const FallbackLabel& fallback : kFallbackLabels) {
        if (fallback.id == number)
            return fallback.text;
    }
    return wxString::Format("%d", number);
}

// The label of the item with command id `id`.
wxString ItemLabel(int id)
{
    return MenuLabel(MenuLabelNumber(id));
}

bool IsLanguageItem(int id)
{
    return id >= ID_LANGUAGE_FIRST && id <= ID_LANGUAGE_LAST;
}

// Relabels the items of a menu and its submenus from their language numbers; an item whose
// entry is missing keeps its label, and the language items keep their names.
void RelabelItems(wxMenu* menu)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        const int id = item->GetId();
        if (id != wxID_ABOUT && id != wxID_PREFERENCES && !IsLanguageItem(id)) {
            const wxString text =
                g_language.GetSubMenuItem(static_cast<unsigned int>(MenuLabelNumber(id)));
            if (!text.empty())
                item->SetItemLabel(text);
        }
        if (item->IsSubMenu())
            RelabelItems(item->GetSubMenu());
    }
}

wxString AboutLabel()
{
    wxString name = g_pref.GetDisplayName();
    if (name.empty())
        name = FW_APP_NAME;
    return MenuLabel(LABEL_ABOUT) + name;
}

} // namespace

wxBEGIN_EVENT_TABLE(CMainFrame, wxFrame)
    EVT_SIZE(CMainFrame::OnSize)
    EVT_UPDATE_UI(ID_FILE_ADD, CMainFrame::OnUpdateFileAdd)
    EVT_MENU(ID_FILE_ADD, CMainFrame::OnFileAdd)
    EVT_UPDATE_UI(ID_FILE_REMOVE, CMainFrame::OnUpdateFileRemove)
    EVT_MENU(ID_FILE_REMOVE, CMainFrame::OnFileRemove)
    EVT_UPDATE_UI(ID_FILE_CLEAR, CMainFrame::OnUpdateFileClear)
    EVT_MENU(ID_FILE_CLEAR, CMainFrame::OnFileClear)
    EVT_UPDATE_UI(ID_FILE_ENCODE, CMainFrame::OnUpdateFileEncode)
    EVT_MENU(ID_FILE_ENCODE, CMainFrame::OnFileEncode)
    EVT_UPDATE_UI(ID_FILE_TRIM, CMainFrame::OnUpdateFileTrim)
    EVT_MENU(ID_FILE_TRIM, CMainFrame::OnFileTrim)
    EVT_UPDATE_UI(ID_FILE_STOP, CMainFrame::OnUpdateFileStop)
    EVT_MENU(ID_FILE_STOP, CMainFrame::OnFileStop)
    EVT_UPDATE_UI(ID_FILE_ENCODE_SELECTED, CMainFrame::OnUpdateFileEncodeSelected)
    EVT_MENU(ID_FILE_ENCODE_SELECTED, CMainFrame::OnFileEncodeSelected)
    EVT_UPDATE_UI(ID_FILE_PAUSE_SELECTED, CMainFrame::OnUpdateFilePauseSelected)
    EVT_MENU(ID_FILE_PAUSE_SELECTED, CMainFrame::OnFilePauseSelected)
    EVT_UPDATE_UI(ID_FILE_STOP_SELECTED, CMainFrame::OnUpdateFileStopSelected)
    EVT_MENU(ID_FILE_STOP_SELECTED, CMainFrame::OnFileStopSelected)
    EVT_UPDATE_UI(ID_FILE_EXIT, CMainFrame::OnUpdateFileExit)
    EVT_MENU(ID_FILE_EXIT, CMainFrame::OnFileExit)
    EVT_UPDATE_UI(ID_CHANGE_SKIN, CMainFrame::OnUpdateChangeSkin)
    EVT_MENU(ID_CHANGE_SKIN, CMainFrame::OnChangeSkin)
    EVT_MENU_RANGE(ID_LANGUAGE_MENU, ID_LANGUAGE_LAST, CMainFrame::OnLanguageSelection)
    EVT_UPDATE_UI(ID_HELP_CONTENTS, CMainFrame::OnUpdateHelpContents)
    EVT_MENU(ID_HELP_CONTENTS, CMainFrame::OnHelpContents)
    EVT_UPDATE_UI(wxID_ABOUT, CMainFrame::OnUpdateHelpAbout)
    EVT_MENU(wxID_ABOUT, CMainFrame::OnHelpAbout)
    EVT_UPDATE_UI(ID_FILE_PROPERTIES, CMainFrame::OnUpdateFileProperties)
    EVT_MENU(ID_FILE_PROPERTIES, CMainFrame::OnFileProperties)
    EVT_UPDATE_UI(wxID_PREFERENCES, CMainFrame::OnUpdateSettingsPreferences)
    EVT_MENU(wxID_PREFERENCES, CMainFrame::OnSettingsPreferences)
    EVT_MENU(ID_SHOW_INFORMATION, CMainFrame::OnShowInfomation)
    EVT_MENU(ID_HELP_FEEDBACK, CMainFrame::OnFeedBack)
    EVT_BUTTON(ID_LOG_BUTTON, CMainFrame::OnClickLog)
    EVT_CLOSE(CMainFrame::OnClose)
wxEND_EVENT_TABLE()

void CMainFrame::BuildMenus()
{
    auto* file = new wxMenu;
    file->Append(ID_FILE_ADD, ItemLabel(ID_FILE_ADD));
    file->AppendSeparator();
    file->Append(ID_SHOW_INFORMATION, ItemLabel(ID_SHOW_INFORMATION));
    // GTK has no application menu with a Quit item: quitting lives in the File menu.
    file->AppendSeparator();
    file->Append(ID_FILE_EXIT, ItemLabel(ID_FILE_EXIT));

    auto* edit = new wxMenu;
    edit->Append(ID_FILE_REMOVE, ItemLabel(ID_FILE_REMOVE));
    edit->Append(ID_FILE_CLEAR, ItemLabel(ID_FILE_CLEAR));

    auto* convert = new wxMenu;
    convert->Append(ID_FILE_ENCODE, ItemLabel(ID_FILE_ENCODE));
    convert->Append(ID_FILE_STOP, ItemLabel(ID_FILE_STOP));
    convert->AppendSeparator();
    convert->Append(ID_FILE_TRIM, ItemLabel(ID_FILE_TRIM));
    m_lastEncodeLabel = MenuLabelNumber(ID_FILE_ENCODE);

    auto* languages = new wxMenu;
    const size_t count = g_language.GetLanguageCount();
    for (size_t index = 0; index < count; ++index) {
        const int id = ID_LANGUAGE_FIRST + static_cast<int>(index);
        // Only ids the event table covers can switch the language.
        if (id > ID_LANGUAGE_LAST)
            break;
        // Each language by its own name, so that a user finds it whatever language is shown.
        languages->AppendRadioItem(id, g_language.GetLanguageOwnName(index));
        if (g_language.GetLanguageString(index) == g_language.GetLanguage())
            languages->Check(id, true);
    }
    auto* settings = new wxMenu;
    settings->Append(ID_LANGUAGE_MENU, ItemLabel(ID_LANGUAGE_MENU), languages);
    settings->Append(ID_CHANGE_SKIN, ItemLabel(ID_CHANGE_SKIN));
    settings->Append(wxID_PREFERENCES, MenuLabel(LABEL_PREFERENCES));

    auto* help = new wxMenu;
    help->Append(ID_HELP_CONTENTS, ItemLabel(ID_HELP_CONTENTS));
    help->AppendSeparator();
    help->Append(ID_HELP_FEEDBACK, ItemLabel(ID_HELP_FEEDBACK));
    help->Append(wxID_ABOUT, AboutLabel());

    auto* bar = new wxMenuBar;
    bar->Append(file, MenuLabel(LABEL_MENU_FILE));
    bar->Append(edit, MenuLabel(LABEL_MENU_EDIT));
    bar->Append(convert, MenuLabel(LABEL_MENU_CONVERT));
    bar->Append(settings, MenuLabel(LABEL_MENU_SETTINGS));
    bar->Append(help, MenuLabel(LABEL_MENU_HELP));
    SetMenuBar(bar);
}

// The menu items carry ids that differ from their language numbers (see MainWindowIds.h), so
// the language tables' relabelling only reaches the menu titles; the items are relabelled here.
void CMainFrame::RelabelMenuItems()
{
    wxMenuBar* bar = GetMenuBar();
    if (!bar)
        return;
    for (size_t index = 0; index < bar->GetMenuCount(); ++index)
        RelabelItems(bar->GetMenu(index));
    if (bar->FindItem(wxID_ABOUT))
        bar->SetLabel(wxID_ABOUT, AboutLabel());
    if (bar->FindItem(wxID_PREFERENCES))
        bar->SetLabel(wxID_PREFERENCES, MenuLabel(LABEL_PREFERENCES));
    m_lastEncodeLabel = -1;   // the next update pass sets the Encode item's label again
}

void CMainFrame::OnSize(wxSizeEvent&)
{
    PlaceChildren();
    if (m_pMediaList)
        m_pMediaList->AdjustWidth();
    Update();
}

// List commands: forwarded unchanged to the conversion list panel.
void CMainFrame::OnUpdateFileAdd(wxUpdateUIEvent& e) { if (m_pMediaList) m_pMediaList->OnUpdateFileAdd(e); }
void CMainFrame::OnFileAdd(wxCommandEvent& e) { if (m_pMediaList) m_pMediaList->OnBnClickedAdd(e); }
void CMainFrame::OnUpdateFileRemove(wxUpdateUIEvent& e) { if (m_pMediaList) m_pMediaList->OnUpdateFileRemove(e); }
void CMainFrame::OnFileRemove(wxCommandEvent& e) { if (m_pMediaList) m_pMediaList->OnBnClickedRemove(e); }
void CMainFrame::OnUpdateFileClear(wxUpdateUIEvent& e) { if (m_pMediaList) m_pMediaList->OnUpdateFileClear(e); }
void CMainFrame::OnFileClear(wxCommandEvent& e) { if (m_pMediaList) m_pMediaList->OnBnClickedClear(e); }
void CMainFrame::OnFileEncode(wxCommandEvent& e) { if (m_pMediaList) m_pMediaList->OnBnClickedEncode(e); }
void CMainFrame::OnUpdateFileTrim(wxUpdateUIEvent& e) { if (m_pMediaList) m_pMediaList->OnUpdateFileTrim(e); }
void CMainFrame::OnFileTrim(wxCommandEvent& e) { if (m_pMediaList) m_pMediaList->OnBnClickedTrim(e); }
void CMainFrame::OnUpdateFileStop(wxUpdateUIEvent& e) { if (m_pMediaList) m_pMediaList->OnUpdateFileStop(e); }
void CMainFrame::OnFileStop(wxCommandEvent& e) { if (m_pMediaList) m_pMediaList->OnBnClickedStop(e); }
void CMainFrame::OnUpdateFileEncodeSelected(wxUpdateUIEvent& e) { if (m_pMediaList) m_pMediaList->OnUpdateFileEncodeSelected(e); }
void CMainFrame::OnFileEncodeSelected(wxCommandEvent& e) { if (m_pMediaList) m_pMediaList->OnFileEncodeSelected(e); }
void CMainFrame::OnUpdateFilePauseSelected(wxUpdateUIEvent& e) { if (m_pMediaList) m_pMediaList->OnUpdateFilePauseSelected(e); }
void CMainFrame::OnFilePauseSelected(wxCommandEvent& e) { if (m_pMediaList) m_pMediaList->OnFilePauseSelected(e); }
void CMainFrame::OnUpdateFileStopSelected(wxUpdateUIEvent& e) { if (m_pMediaList) m_pMediaList->OnUpdateFileStopSelected(e); }
void CMainFrame::OnFileStopSelected(wxCommandEvent& e) { if (m_pMediaList) m_pMediaList->OnFileStopSelected(e); }
void CMainFrame::OnUpdateFileProperties(wxUpdateUIEvent& e) { if (m_pMediaList) m_pMediaList->OnUpdateFileProperties(e); }
void CMainFrame::OnFileProperties(wxCommandEvent&) {}

void CMainFrame::OnUpdateFileEncode(wxUpdateUIEvent& event)
{
    if (!m_pMediaList)
        return;
    m_pMediaList->OnUpdateFileEncode(event);
    if (event.GetId() == 0)
        return;
    const int label = m_pMediaList->IsEncoding(true) ? LABEL_ENCODE_PAUSE : MenuLabelNumber(ID_FILE_ENCODE);
    wxMenuBar* bar = GetMenuBar();
    wxMenu* menu = bar && bar->GetMenuCount() > kEncodeMenuIndex ? bar->GetMenu(kEncodeMenuIndex) : nullptr;
    // Relabel only on a change: this runs on every idle pass.
    if (menu && menu->FindItem(event.GetId()) && label != m_lastEncodeLabel) {
        menu->SetLabel(event.GetId(), MenuLabel(label));
        m_lastEncodeLabel = label;
    }
}

void CMainFrame::OnUpdateFileExit(wxUpdateUIEvent& event) { event.Enable(true); }

void CMainFrame::OnFileExit(wxCommandEvent&)
{
    Close(false);
}

void CMainFrame::OnUpdateChangeSkin(wxUpdateUIEvent&) {}

void CMainFrame::OnChangeSkin(wxCommandEvent&)
{
    CChooseDlg dialog(this);
    dialog.ShowModal();
    // The frame is no skin item, but its log button wears the skin's picture like the panels.
    if (m_pLogButton) {
        m_pLogButton->LoadButtonSkin("log", false, wxSize(0, 0));
        PlaceChildren();
    }
}

void CMainFrame::OnLanguageSelection(wxCommandEvent& event)
{
    if (event.GetId() == 0)
        return;
    wxMenuBar* bar = GetMenuBar();
    if (!bar || bar->GetMenuCount() <= kSettingsMenuIndex)
        return;
    wxMenuItem* item = bar->GetMenu(kSettingsMenuIndex)->FindItem(event.GetId());
    if (!item || item->IsSubMenu() || !IsLanguageItem(event.GetId()))
        return;
    // A command sent by code does not move the radio mark as a click does.
    item->Check(true);
    // The item shows the language's own name; the language file is the one listed at its place.
    g_language.SetLanguage(g_language.GetLanguageString(static_cast<size_t>(event.GetId() - ID_LANGUAGE_FIRST)));
    g_language.SetMenuBar(bar);
    RelabelMenuItems();
    RefreshLanguage();
    g_pref.PutString("language", g_language.GetLanguage(), "Preferences");
}

void CMainFrame::OnUpdateHelpContents(wxUpdateUIEvent&) {}

void CMainFrame::OnHelpContents(wxCommandEvent&)
{
    // A properly escaped file address, so that blanks and characters such as '#' or '%' in the
    // bundle's path do not change which file opens.
    const wxString readme = g_pref.GetAppBuddleDir() + "/readme.htm";
    fw::OpenAddress(wxFileSystem::FileNameToURL(wxFileName(readme)), this, readme);
}

void CMainFrame::OnUpdateHelpAbout(wxUpdateUIEvent&) {}

void CMainFrame::OnHelpAbout(wxCommandEvent&)
{
    CAbout about(this);
    about.ShowModal();
}

void CMainFrame::OnUpdateSettingsPreferences(wxUpdateUIEvent&) {}

void CMainFrame::OnSettingsPreferences(wxCommandEvent&)
{
    CPropertyDlg dialog(this, CPropertyDlg::PAGE_GENERAL);
    dialog.ShowModal();
    // Whatever ended the run: the settings are stored already, the list takes them at once.
    if (m_pMediaList) {
        m_pMediaList->m_bOverwrite = dialog.IsOverwrite();
        m_pMediaList->SetMaxProgressNum(dialog.GetMaxProgressNum());
    }
    if (dialog.IsProfileChanged() && m_pPropfileSet)
        m_pPropfileSet->InitProfile();
}

void CMainFrame::OnShowInfomation(wxCommandEvent&)
{
    if (!m_pInfoDlg)
        return;
    if (!m_pInfoDlg->IsShown())
        fw::CentreOverOwner(m_pInfoDlg);
    m_pInfoDlg->Show();
    m_pInfoDlg->Raise();
}

void CMainFrame::OnFeedBack(wxCommandEvent&)
{
    const wxString address = g_pref.GetAppInfo().feedback;
    if (address.empty()) {
        // Without product information there is nothing to open; say so rather than name an
        // empty address.
        fw::LanguageMessageBox(g_language.GetString(kNoFeedbackAddressText), g_pref.GetDisplayName(),
                               wxOK | wxICON_WARNING, this);
        return;
    }
    fw::OpenAddress(address, this);
}

void CMainFrame::OnClickLog(wxCommandEvent&)
{
    if (!m_pLogWnd)
        return;
    const wxString title = g_language.GetString(kLogTitleText);
    if (!title.empty())
        m_pLogWnd->SetTitle(title);
    if (!m_pLogWnd->IsShown())
        fw::CentreOverOwner(m_pLogWnd);
    m_pLogWnd->Show();
    m_pLogWnd->ShowLog();
    m_pLogWnd->Raise();
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    // A paused job is ended by closing as much as a running one: the question is asked for it too.
    if (m_pMediaList && m_pMediaList->HasActiveJobs()) {
        const int answer = fw::LanguageMessageBox(g_language.GetString(kCloseQuestionText),
                                                  g_language.GetString(kCloseQuestionCaption),
                                                  wxYES_NO | wxNO_DEFAULT | wxICON_INFORMATION, this);
        if (answer != wxYES) {
            if (event.CanVeto())
                event.Veto();
            return;
        }
    }
    // Every engine ends with the window, running or paused, keeping what it has converted, and
    // no runner writes into the status panel or the log window once they are gone.
    if (m_pMediaList)
        m_pMediaList->EndAllJobs();
    SavePosition();
    // The engines take a moment to finish their files, and the window's destruction waits for
    // them: the window goes from the screen now, not after that.
    Hide();
    Destroy();
    wxWakeUpIdle();
}
