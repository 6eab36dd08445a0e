#pragma once
// What the settings store noted, told to the user in the language chosen.
class wxWindow;

namespace fw {

// Shows, each at most once per run, a message box (language text 1020) when start-up reset the
// settings because config.ini was damaged, naming where the damaged file was kept, and one
// (language text 1021) when settings could not be saved, so that changes will not be kept.
// Takes the notices from g_pref; does nothing when none is due. Main thread.
void TellSettingsNotices(wxWindow* parent);

} // namespace fw
