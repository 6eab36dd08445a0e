#pragma once
// What the window benchmarks share: the toolkit brought up without a main loop of its own, and a
// throw-away bundle with the built language files, a skin without pictures and one profile.

#include <wx/string.h>

namespace fwbench {

// Brings up the toolkit and the image handlers; false, with a message, when there is no display.
bool StartToolkit(char* programName);
void StopToolkit();

void WriteText(const wxString& path, const wxString& text);

// A bundle in `root` (Framewell.app, and an "out" folder for the targets) whose one profile,
// "profile/bench.pf", has `profileParameters` as its [Parameter] lines. The application is set up
// to use it: working folder, names, English texts and the skin folder. Returns the Resources folder.
wxString OpenBundle(const wxString& root, const wxString& profileParameters);

} // namespace fwbench
