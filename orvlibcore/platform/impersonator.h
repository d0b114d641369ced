#pragma once

// Hooks around file-system work meant to run as the signed-in user. The service already
// runs as that user here, so both are no-ops that succeed.
class Impersonator
{
public:
    Impersonator() = delete;

    static bool impersonate();
    static bool revert();
};
