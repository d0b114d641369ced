#pragma once

#include <QString>

// Keeps the machine from idle sleep while held.
class IPowerInhibitor
{
public:
    virtual ~IPowerInhibitor() = default;

    // True when the inhibitor is now held.
    virtual bool acquire(const QString& reason) = 0;
    virtual void release() = 0;
    virtual bool isHeld() const = 0;
};
