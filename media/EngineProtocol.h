#pragma once
// How the converter engine (tezo) tells the application's runner how a conversion goes: the
// lines it prints and the status it exits with. The engine writes them and the runner reads them,
// both through this header, so that the two sides cannot drift apart.
//
// Standard output:
//   "|Time>>> <seconds>"   how far the target has come, in seconds of the source (C locale);
//   "frame=<n> time=<hh:mm:ss.cc> size=<n>kB bitrate=<x>kbit/s speed=<x>x"   progress for people;
//   "done: <target>" or "stopped: <target>"   the last line of a conversion that left a target.
// Standard error:
//   "|Error>>> <text>" and "|Warning>>> <text>"   the engine's own messages; any other line
//   comes from the libraries.

namespace fw {

struct EngineProtocol {
    // Markers at the start of a line.
    static constexpr char kTimeMarker[] = "|Time>>> ";
    static constexpr char kErrorMarker[] = "|Error>>> ";
    static constexpr char kWarningMarker[] = "|Warning>>> ";
    static constexpr char kProgressStart[] = "frame=";
    static constexpr char kDoneStart[] = "done: ";
    static constexpr char kStoppedStart[] = "stopped: ";

    // Exit statuses.
    static constexpr int kExitComplete = 0;     // the target is complete
    static constexpr int kExitFailed = 1;       // every failure; no target is left
    static constexpr int kExitStoppedKept = 2;  // a stop request ended the conversion early, and
                                                // the target holds what was converted until then
};

} // namespace fw
