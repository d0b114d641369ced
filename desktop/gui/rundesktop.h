#pragma once

#include <functional>

// The whole start of orvdesktop: its options, the event log, the single-instance guard with
// "-raise" and "-terminate", the core and the event loop; the exit status. main() is this call.
// A caller that drives the real start-up (a test) passes beforeCore: it runs once the
// application object exists and before the core starts; false ends the start with status 1.
int runDesktop(int argc, char** argv, const std::function<bool()>& beforeCore = {});
