#pragma once

#include <QStringList>

#include "gui/orvwidgets/isystrayicon.h"

// An icon that keeps what the tray gives it, at a rectangle the test chooses.
class FakeSysTrayIcon : public ISysTrayIcon
{
    Q_OBJECT
public:
    void show() override { ++shows; }
    void hide() override { ++hides; }
    QRect geometry() const override { return rect; }
    bool isSystemTrayAvailable() const override { return available; }
    void setIcon(const QIcon& value) override
    {
        icon = value;
        ++iconSets;
    }
    void showMessage(const QString& title, const QString& text, int messageId) override
    {
        messages << QStringLiteral("%1|%2|%3").arg(title, text).arg(messageId);
    }

    QRect rect;
    bool available = true;
    QIcon icon;
    int iconSets = 0;
    int shows = 0;
    int hides = 0;
    QStringList messages;
};
