#pragma once

#include <QString>

namespace platform_linux {

// Start at login through a per-user autostart entry written from the ":/auto_run.desktop"
// template. The state is the existence of the entry, read once at construction.
class LaunchAgentAutorun
{
public:
    LaunchAgentAutorun();

    bool isEnabled() const;
    // Enabled writes the entry (with "-minimized" when minimized), disabled deletes it. False when
    // the entry could not be written or removed; the state is then left as it was.
    bool setEnabled(bool enabled, bool minimized);

    static QString label();
    static QString plistPath();
    // False when the entry could not be written.
    static bool writePlist(bool minimized);
    // The path as one argument of an Exec line: quoted and escaped as desktop entries require.
    static QString quoteExecArgument(const QString& argument);

private:
    bool m_enabled = false;
};

} // namespace platform_linux
