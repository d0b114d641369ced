#pragma once

#include <QString>

// Local socket addresses hold at most 107 bytes, so a socket in a deep runtime folder cannot be
// bound or reached by its full path. reachable() gives a path that leads to the same file but fits:
// the full path when it fits, else "/proc/self/fd/<n>/<name>" through a descriptor of the folder
// that stays open for the life of the process. The socket file itself stays where it belongs.
namespace LocalSocketPath {

constexpr int MAX_BYTES = 107;

QString reachable(const QString& path);

} // namespace LocalSocketPath
