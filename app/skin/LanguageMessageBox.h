#pragma once
// Message boxes that speak the language chosen in the Language menu, and the opening of
// addresses and folders that tells the user when nothing could open them.
#include <wx/string.h>

class wxWindow;

namespace fw {

// Shows a message box as wxMessageBox does (same arguments, answers wxYES, wxNO, wxOK or
// wxCANCEL), but its Yes and No buttons read language texts 976 and 977: GTK would label them
// in the system's language, which need not be the one the user chose. An empty entry leaves the
// toolkit's own label. Main thread.
int LanguageMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent = nullptr);

// Answers whether files can be created in `folder` (fw::IsWritableFolder). When they cannot, a
// message box says so first: language text `refusal`, an empty line and the folder. Main thread.
bool AcceptWritableFolder(const wxString& folder, unsigned int refusal, wxWindow* parent);

// Opens `address` with the desktop's default handler (LaunchBrowser). When no handler could be
// started, a message box (language text 984) names `shown`, or the address itself when `shown`
// is empty. Returns whether a handler was started. Main thread.
bool OpenAddress(const wxString& address, wxWindow* parent, const wxString& shown = wxString());
// Opens a folder in the desktop's file manager (LaunchFolder), with the same message when no
// handler could be started.
bool OpenFolder(const wxString& folder, wxWindow* parent);

} // namespace fw
