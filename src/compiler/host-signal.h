// host-signal: a run ended by SIGPIPE, SIGTERM, SIGINT or SIGHUP leaves
// nothing of its own behind. The handler stops the tool that is running,
// removes the files and folders the run made and the output a step was
// writing, then ends the program with the same signal. It only reads lists
// made beforehand and calls what is safe inside a signal handler (kill,
// waitpid, nanosleep, lstat, unlink, rmdir, sigaction, raise).
#pragma once

#include <csignal>

// Installs the handler for the four signals, except a signal that was
// ignored when the program started (a background job, nohup), which stays
// ignored.
void hostSignalInstall();

// Forgets every file, folder, output and tool recorded so far.
void hostSignalReset();

// A file the run made, or will make: removed when a signal ends the run.
void hostSignalAddFile(const char *name);
// The file is no longer removed (the finished output under a name the run
// used for a temporary file).
void hostSignalForgetFile(const char *name);
// A folder the run made: removed, once its files are gone, after the files;
// the newest folder first.
void hostSignalAddFolder(const char *name);

// An output a step is about to write (a kept file, the program, a library):
// removed when a signal comes before hostSignalEndOutputs and the file is
// then not what it was when the step began. At most four at once.
void hostSignalBeginOutput(const char *name);
void hostSignalEndOutputs();

// The signals the handler takes: blocked around the start of a tool, so
// that a tool that runs is always known to the handler.
void hostSignalHandledSet(sigset_t *set);
// The tool that runs now (0: none). The handler stops it before it removes
// anything, so the tool writes nothing after that.
void hostSignalSetChild(int pid);
