#pragma once

#include <QString>

// A folder that only this user may enter: a real directory (not a link), owned by us, with no
// access for group or others. Key material and logs that name the user's files live in one.
class PrivateFolder
{
public:
    PrivateFolder() = delete;

    // True when dir is such a folder; one with access for others is closed to them first. A
    // missing folder is made (its parents as usual, itself 0700) when create is set; otherwise
    // the result is false and error stays empty. Any other refusal says why in error.
    static bool ensure(const QString& dir, bool create, QString* error = nullptr);
};
