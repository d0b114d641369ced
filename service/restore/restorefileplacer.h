#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class RestoreJob;
class RestoreTargetFolders;

// File moves of a restore, each checked, so that a file the user had at the target is never
// lost: it is moved aside or replaced only once the restored file can take its place.
//
// The target's folder is reached from the job's root one folder at a time without following a
// link (openat with O_NOFOLLOW), and every create, rename and remove at the target is made
// relative to that folder, so a link planted below the root cannot send the file elsewhere. Given
// the folders of the restore, a folder reached once is used again without walking down anew.
class RestoreFilePlacer
{
public:
    RestoreFilePlacer() = delete;

    // Before anything is downloaded: makes the folders between the root and the target. Returns 0,
    // or 3002 (a link, a file or a failure in the way, logged with the path) when the file must fail.
    static quint32 prepareTarget(const RestoreJob* job, RestoreTargetFolders* folders = nullptr);

    // Creates (or empties) the file a download of the job's base goes to, named localName in the
    // target's folder, relative to that folder and refusing a link or anything but a plain file
    // at the name. Returns its descriptor open for writing, or -1 (logged) when it cannot be made
    // there; the caller owns the descriptor.
    static int createDownloadFile(const RestoreJob* job, const QString& localName, RestoreTargetFolders* folders);

    // Before patching: a file at the target goes to the first free numbered name (the job's
    // oldFileName). Returns 0, 3002 when the target folder cannot be reached without a link,
    // 3001 when the move fails; the target is then untouched and must not be patched over.
    static quint32 moveAside(RestoreJob* job, RestoreTargetFolders* folders = nullptr);

    // Puts a finished file in place or undoes what was done for a failed one, then removes every
    // part file left. afterPatch: the patch step has written (or may have written) the target.
    // Returns the job's final code: its error, 3001 when the restored file could not be put in
    // place, 3002 when its folder cannot be reached without a link, 6767 when a job without error
    // has no parts.
    static quint32 finish(RestoreJob* job, bool afterPatch, RestoreTargetFolders* folders = nullptr);

    // finish() of a job of one part without error, its target's folder open as folderFd (reached
    // as a held one is; not taken over). gone: that folder was found removed and nothing was
    // done; finish() with the folders of the restore then does it all.
    static quint32 placeIn(const RestoreJob* job, int folderFd, bool* gone);

    static bool pathTaken(const QString& path);

    // A download file made new at name in the folder open as folderFd, never over anything at
    // the name nor through a link; its descriptor open for writing, or -1 with errno set.
    static int createFresh(int folderFd, const QByteArray& name);

private:
    // The download file at a name already taken in the folder open as folderFd (errno EEXIST or
    // another failure of a fresh create), or -1, logged.
    static int createIn(int folderFd, const QByteArray& name, const QString& localName);
};
