/*
 * Shows modal message boxes whose Yes and No labels come from the language tables, and reports
 * failed folder checks and launches through them. AcceptWritableFolder, OpenAddress and OpenFolder
 * return true without a box on success; on failure they wait in LanguageMessageBox until the user
 * answers, then return false. The two openers share one text, completed with the name of what
 * failed.
 */
#include "app/skin/LanguageMessageBox.h"

#include "app/CAppPref.h"
#include "app/DesktopFolders.h"
#include "app/LaunchBrowser.h"
#include "app/ZunLanguage.h"

#include <wx/msgdlg.h>

namespace fw {

namespace {

constexpr unsigned int kYesText = 976;
constexpr unsigned int kNoText = 977;
constexpr unsigned int kCannotOpenText = 984;

void TellCannotOpen(const wxString& what, wxWindow* parent)
{
    wxString text = g_language.GetStringOr(kCannotOpenText, "%s could not be opened.");
    // The false argument limits the replacement to the first "%s", so a text holding a second one
    // would show it literally.
    text.Replace("%s", what, false);
    LanguageMessageBox(text, g_pref.GetDisplayName(), wxOK | wxICON_WARNING, parent);
}

} // namespace

int LanguageMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    // As wxMessageBox does: a question gets the question icon unless another one is asked for.
    if (!(style & wxICON_NONE) && !(style & wxICON_MASK))
        style |= (style & wxYES) ? wxICON_QUESTION : wxICON_INFORMATION;
    wxMessageDialog dialog(parent, message, caption, style);
    if (style & wxYES_NO) {
        const wxString yes = g_language.GetString(kYesText);
        const wxString no = g_language.GetString(kNoText);
        // Both labels are replaced or neither, so one empty entry cannot leave the two buttons in
        // different languages.
        if (!yes.empty() && !no.empty())
            dialog.SetYesNoLabels(yes, no);
    }
    switch (dialog.ShowModal()) {
    case wxID_YES: return wxYES;
    case wxID_NO: return wxNO;
    case wxID_OK: return wxOK;
    // Any other result, such as wxID_CANCEL, counts as cancel, so a caller testing for wxYES sees
    // no consent.
    default: return wxCANCEL;
    }
}

bool AcceptWritableFolder(const wxString& folder, unsigned int refusal, wxWindow* parent)
{
    if (IsWritableFolder(folder))
        return true;
    LanguageMessageBox(g_language.GetString(refusal) + "\n\n" + folder,
                       g_pref.GetString("Package", "Application", FW_APP_NAME), wxOK, parent);
    return false;
}

bool OpenAddress(const wxString& address, wxWindow* parent, const wxString& shown)
{
    if (LaunchBrowser(address))
        return true;
    TellCannotOpen(shown.empty() ? address : shown, parent);
    return false;
}

bool OpenFolder(const wxString& folder, wxWindow* parent)
{
    if (LaunchFolder(folder))
        return true;
    TellCannotOpen(folder, parent);
    return false;
}

} // namespace fw
