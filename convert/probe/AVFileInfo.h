#pragma once
// The file probe that fills a conversion-list row's _ZunFileInfo, and the file-name helpers the
// list uses for its columns. Names are split at '/' and '.' only.

#include "convert/probe/ZunFileInfo.h"

#include <wx/string.h>

#include <functional>

// Probes `path` into `info`: path, duration (hours, minutes, seconds, microseconds), container
// bit rate (-1 when unknown) and one record per video, audio and data stream, in stream order.
// The caller passes a fresh record: the stream arrays are appended to, never cleared.
// A DVD title set's information file (.IFO) is probed as its first title, the sum of its cells
// long, with the title's own streams as they lie on the disc (its MPEG picture and the sound
// track that plays) and the bit rate of its data, not the decoded pictures and samples that the
// DVD title reader hands the player and the engine.
// Returns false, with `info.path` set, the numbers 0, no stream appended and `info.failure` saying
// why, when the file is not a readable regular file, the media library cannot open it (for a DVD
// title: no title set, VOB files missing, encrypted...), or it has neither video nor audio.
// A duration the library does not know, or one of more whole seconds than an int holds, leaves
// the numbers 0 and the file usable.
// A probe takes as long as the file needs (a slow disk is no reason to give up); `calledOff` (may
// be empty), asked again and again while the file is read on the calling thread, can end it early
// by answering true, which answers false.
bool GetAVFileInfo(const wxString& path, _ZunFileInfo& info);
bool GetAVFileInfo(const wxString& path, _ZunFileInfo& info, const std::function<bool()>& calledOff);

// The file name (after the last '/') without its extension: the part from the last '.' on is
// dropped when at most four characters follow that '.' and the '.' does not begin the name.
// "/Movies/holiday.mpeg" -> "holiday", "/Movies/archive.backup" -> "archive.backup".
wxString GetFileNameNoExt(const wxString& path);

// The text after the last '.' of the file name; empty when the name has no '.' or its only '.'
// begins it. "/Movies/Clip.MP4" -> "MP4", "/Movies.old/clip" -> "".
wxString GetFileExt(const wxString& path);

// The path without the file name's extension (as GetFileExt sees it) and its '.'; the whole path
// when the name has none.
wxString GetFilePathNoExt(const wxString& path);

// The text after the last '/'; the whole path when there is none.
wxString GetFileName(const wxString& path);
