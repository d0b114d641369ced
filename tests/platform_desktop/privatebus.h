#pragma once

// Runs a test program on a session bus of its own so no notification or setting reaches the
// user's desktop: the first call re-executes the program under dbus-run-session.
class PrivateBus
{
public:
    // Call first in main(). Returns only when running on the private bus, or when there is no
    // dbus-run-session (then every bus connection fails and available() is false).
    static void enter(char** argv);
    static bool available();
};
