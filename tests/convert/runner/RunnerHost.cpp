// Starts the stand-in engine through a runner, waits until the engine has written its pid, and
// then ends in the given way without stopping the engine:
//   runner_host ENGINE PIDFILE exit|pause-exit|kill
#include "convert/runner/ZunRedir.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const wxString pidFile = wxString::FromUTF8(argv[2]);
    wxArrayString command;
    command.Add(wxString::FromUTF8(argv[1]));
    command.Add("pidfile:" + pidFile);
    command.Add("sleep:120000");

    // Like the application, the runner is never released.
    ZunRedir* runner = new ZunRedir;
    if (!runner->StartChildProcess(command, "x86_64"))
        return 3;
    struct stat info {};
    while (stat(argv[2], &info) != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    if (std::strcmp(argv[3], "pause-exit") == 0 && !runner->SuspendChildProcess())
        return 4;
    if (std::strcmp(argv[3], "kill") == 0)
        raise(SIGKILL);
    std::exit(0);
}
