#pragma once

#include "httpmodule/direct/orvhttpfilerange.h"

// One part of a file as a read-only device for an upload: part n (1-based) starts at
// (n - 1) x part size, computed in 64 bits so parts beyond 4 GiB come from the right place, and
// holds at most part size bytes (fewer at the end of the file). The network layer reads it in
// small blocks, or sends it from the file itself, so a part is never held whole in memory.
class StoragePartDevice : public OrvHttpFileRange
{
    Q_OBJECT
public:
    StoragePartDevice(const QString& filePath, quint32 partNumber, quint64 partSize, QObject* parent = nullptr);
};
