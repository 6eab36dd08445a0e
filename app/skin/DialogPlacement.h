#pragma once
// Where the application's dialogs open.

class wxTopLevelWindow;

namespace fw {

// Centres `dialog` over the top-level window its parent belongs to (for every dialog of the
// application, the main window or a dialog above it), kept on that window's display; on the
// screen when it has no parent or the parent is not shown. Call once the dialog's size is
// final and before it is shown: a window manager places a window only when it is mapped.
void CentreOverOwner(wxTopLevelWindow* dialog);

} // namespace fw
