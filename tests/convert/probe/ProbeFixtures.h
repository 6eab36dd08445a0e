#pragma once
// Media fixtures for the probe tests, made once per test program with the ffmpeg tool into the
// program's scratch folder, and small byte-level helpers to build damaged files from them.

#include <string>

namespace probetest {

// The scratch folder that holds the fixtures; made (and filled) on first use.
const std::string& FixtureDir();

// The path of a fixture by file name (see ProbeFixtures.cpp for the list); made on first use.
std::string Fixture(const std::string& fileName);

// File helpers for building damaged inputs.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

} // namespace probetest
