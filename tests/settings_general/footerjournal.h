/*
 * Writes down a page's footer signals as words, so that a test can compare their order and number
 * with one list.
 */
#pragma once

#include <QObject>
#include <QStringList>

#include "gui/settings/igeneralsettingspage.h"

// The footer signals of a sub-page, in order: "saving", "saved", "reset".
class FooterJournal : public QObject
{
public:
    explicit FooterJournal(IGeneralSettingsPage* page)
    {
        // With this as context the connections end with the journal, so the page may outlive it.
        connect(page, &IGeneralSettingsPage::footerSaving, this, [this] { journal << QStringLiteral("saving"); });
        connect(page, &IGeneralSettingsPage::footerChangesSaved, this, [this] { journal << QStringLiteral("saved"); });
        connect(page, &IGeneralSettingsPage::footerReset, this, [this] { journal << QStringLiteral("reset"); });
    }
    QStringList journal;
};
