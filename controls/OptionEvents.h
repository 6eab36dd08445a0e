#pragma once
#include <wx/event.h>

// Queued by the option grid to its event sink (the conversion list) when a row's start ("ss")
// or duration ("t") was edited, so that the rows' trim markers can follow.
wxDECLARE_EVENT(wxEVT_TRIM_STATE_CHANGED, wxCommandEvent);
