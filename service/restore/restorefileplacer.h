#pragma once

#include <QtGlobal>

class RestoreJob;

// File moves of a restore, each checked, so that a file the user had at the target is never
// lost: it is moved aside or replaced only once the restored file can take its place.
class RestoreFilePlacer
{
public:
    RestoreFilePlacer() = delete;

    // Before patching: a file at the target goes to the first free numbered name (the job's
    // oldFileName). False when that fails; the target is then untouched and must not be patched over.
    static bool moveAside(RestoreJob* job);

    // Puts a finished file in place or undoes what was done for a failed one, then removes every
    // part file left. afterPatch: the patch step has written (or may have written) the target.
    // Returns the job's final code: its error, 3001 when the restored file could not be put in
    // place, 6767 when a job without error has no parts.
    static quint32 finish(RestoreJob* job, bool afterPatch);

    static bool pathTaken(const QString& path);
};
