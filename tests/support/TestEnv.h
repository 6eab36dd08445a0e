#pragma once
#include <string>

namespace fwtest {

// A fresh, empty scratch folder for this test program (under FW_TEST_TMP, else /tmp),
// named after `name`. Made anew on every call.
std::string ScratchDir(const std::string& name);

// The build's bundle folder (<build>/Framewell.app) and the source tree's root.
std::string BundleDir();
std::string SourceDir();

// Runs a shell command; returns its exit status (-1 when it could not run).
int RunShell(const std::string& command);

// Makes a small media file with the ffmpeg tool unless it already exists; `arguments` are the
// tool's arguments between "-y" and the output path. Returns the output path.
std::string MakeMedia(const std::string& dir, const std::string& fileName, const std::string& arguments);

} // namespace fwtest
