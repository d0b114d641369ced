#pragma once

#include <QListWidget>
#include <QSignalBlocker>

#include "gui/orvwidgets/resizablestackedwidget.h"
#include "gui/settings/pagegeneralsettings.h"

// Puts a test's sub-pages into the general settings page, with the first row current as the
// page's own constructor leaves it (neither activated nor tracked).
class GeneralSettingsTestAccess
{
public:
    static void addSubpage(PageGeneralSettings* page, const OrvTrString& title, IGeneralSettingsPage* subpage)
    {
        page->addSubpage(QStringLiteral(":/settings/gear_blue_22_22.svg"), QStringLiteral(":/settings/gear_white_22_22.svg"),
                         title, subpage);
        const QSignalBlocker blocker(page->m_lwSubnavigation);
        page->m_lwSubnavigation->setCurrentRow(0);
    }

    // Takes the page's own sub-pages out, so a test's sub-pages are the only ones.
    static void removeSubpages(PageGeneralSettings* page)
    {
        const QSignalBlocker blocker(page->m_lwSubnavigation);
        page->m_lwSubnavigation->clear();
        while (QWidget* subpage = page->m_subpages->widget(0)) {
            page->m_subpages->removeWidget(subpage);
            delete subpage;
        }
    }
};
