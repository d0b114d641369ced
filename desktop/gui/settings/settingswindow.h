#pragma once

#include "gui/orvwidgets/orvdlgcontainer.h"

class IOrvView;

// The settings window. Mode 1 is the setup wizard's variant, run modally by its pages: one view
// with the interface language and the proxy. The full window's views (any other mode) join
// with their pages; until then it opens empty. GUI thread only.
class SettingsWindow : public OrvDlgContainer
{
    Q_OBJECT
public:
    static constexpr int WIZARD_MODE = 1;

    SettingsWindow(QWidget* parent, int mode);
    ~SettingsWindow() override;

    int mode() const { return m_mode; }
    // Null outside mode 1.
    IOrvView* view() const { return m_view; }

    QString trackingName() const override { return QStringLiteral("SettingsWindow"); }

private:
    int m_mode = 0;
    IOrvView* m_view = nullptr;
};
