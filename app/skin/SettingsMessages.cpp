/*
 * Turns the notices pending in g_pref into modal warnings, each taken from the store just before
 * it is shown. The reset notice comes first. The save failure is asked for only after that box has
 * closed, so one noted while it was open is still told in the same call.
 */
#include "app/skin/SettingsMessages.h"

#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "app/skin/LanguageMessageBox.h"

#include <wx/msgdlg.h>

namespace fw {

namespace {

constexpr unsigned int kSettingsResetText = 1020;
constexpr unsigned int kSettingsNotKeptText = 1021;

// The language file's text with its "%s" filled in, or the English fallback when the file
// has no such entry.
wxString Text(unsigned int number, const char* fallback, const wxString& argument)
{
    wxString text = g_language.GetStringOr(number, fallback);
    // Fills the first "%s" only; a text without one is shown as it is, without the file's name.
    text.Replace("%s", argument, false);
    return text;
}

} // namespace

void TellSettingsNotices(wxWindow* parent)
{
    // Filled in by TakeSettingsResetNotice and used only when that returns true.
    wxString setAside;
    if (g_pref.TakeSettingsResetNotice(setAside)) {
        LanguageMessageBox(Text(kSettingsResetText,
                                "The settings file was damaged, so the settings have been reset to their defaults. "
                                "The damaged file was kept as “%s”.",
                                setAside),
                           g_pref.GetDisplayName(), wxOK | wxICON_WARNING, parent);
    }
    if (g_pref.TakeSaveFailureNotice()) {
        LanguageMessageBox(Text(kSettingsNotKeptText,
                                "Settings cannot be kept: the settings file “%s” cannot be written. Changes to "
                                "the settings apply until the application ends and are lost then.",
                                g_pref.GetSettingsPath()),
                           g_pref.GetDisplayName(), wxOK | wxICON_WARNING, parent);
    }
}

} // namespace fw
