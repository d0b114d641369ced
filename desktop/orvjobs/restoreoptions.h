#pragma once

#include <QMetaType>

// What the user chose in a conflicting-files dialog; the restore job acts on it.
enum RestoreOptions : int {
    // Every conflicting file is restored beside the existing one (action 0).
    KeepRestore = 0,
    // Every conflicting file replaces the existing one (action 1).
    ReplaceRestore = 1,
    // None of the conflicting files is restored.
    NoRestore = 2,
    // Flat restore into one folder, duplicates renamed: handled as KeepRestore.
    FlatStructureRestore = 3,
    // The job switches to keeping the folder structure and prepares again.
    PreserveFileStructureRestore = 4,
    // The per-file actions of the dialog's list decide; also what a dialog holds until a choice.
    CustomRestore = 5
};

Q_DECLARE_METATYPE(RestoreOptions)
