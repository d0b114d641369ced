/*
 * Builds a dashboard card from its numeric state id and lists the ids that can be built, so a test
 * can make a card without naming its class. The id table and the id list are two separate statics
 * written out by hand, so a new card has to be entered in both. The ids come in three blocks with
 * gaps between them: 1 to 11, 21 to 25 and 41 to 43.
 */
#pragma once

#include <functional>
#include <map>

#include "gui/states/dashboardstates/dashboardstatebackup.h"
#include "gui/states/dashboardstates/dashboardstatebackuperror.h"
#include "gui/states/dashboardstates/dashboardstatebackupindexing.h"
#include "gui/states/dashboardstates/dashboardstatebackuppaused.h"
#include "gui/states/dashboardstates/dashboardstateconnectionlost.h"
#include "gui/states/dashboardstates/dashboardstatedriveempty.h"
#include "gui/states/dashboardstates/dashboardstatedriveuptodate.h"
#include "gui/states/dashboardstates/dashboardstatemessage.h"
#include "gui/states/dashboardstates/dashboardstatenobackup.h"
#include "gui/states/dashboardstates/dashboardstatenospace.h"
#include "gui/states/dashboardstates/dashboardstaterestore.h"
#include "gui/states/dashboardstates/dashboardstaterestoreerror.h"
#include "gui/states/dashboardstates/dashboardstaterestoreindexing.h"
#include "gui/states/dashboardstates/dashboardstaterestorepaused.h"
#include "gui/states/dashboardstates/dashboardstatesync.h"
#include "gui/states/dashboardstates/dashboardstatesyncerror.h"
#include "gui/states/dashboardstates/dashboardstatesyncpaused.h"
#include "gui/states/dashboardstates/dashboardstatetaskscomplete.h"

// Every dashboard card by its state id, as the tests make them (the panel's factory is not here yet).
inline IOrvState* makeDashboardCard(int id, QWidget* parent = nullptr)
{
    // Filled once, on the first call. Ids 5 and 10 share one class, so these two entries pass the
    // id to the constructor, while the others pass only the parent.
    static const std::map<int, std::function<IOrvState*(QWidget*)>> makers{
        {1, [](QWidget* p) { return new DashboardStateBackup(p); }},
        {2, [](QWidget* p) { return new DashboardStateBackupIndexing(p); }},
        {3, [](QWidget* p) { return new DashboardStateBackupPaused(p); }},
        {4, [](QWidget* p) { return new DashboardStateBackupError(p); }},
        {5, [](QWidget* p) { return new DashboardStateTasksComplete(5, p); }},
        {6, [](QWidget* p) { return new DashboardStateRestore(p); }},
        {7, [](QWidget* p) { return new DashboardStateRestoreIndexing(p); }},
        {8, [](QWidget* p) { return new DashboardStateRestorePaused(p); }},
        {9, [](QWidget* p) { return new DashboardStateRestoreError(p); }},
        {10, [](QWidget* p) { return new DashboardStateTasksComplete(10, p); }},
        {11, [](QWidget* p) { return new DashboardStateNoBackup(p); }},
        {21, [](QWidget* p) { return new DashboardStateSync(p); }},
        {22, [](QWidget* p) { return new DashboardStateSyncPaused(p); }},
        {23, [](QWidget* p) { return new DashboardStateSyncError(p); }},
        {24, [](QWidget* p) { return new DashboardStateDriveUpToDate(p); }},
        {25, [](QWidget* p) { return new DashboardStateDriveEmpty(p); }},
        {41, [](QWidget* p) { return new DashboardStateMessage(p); }},
        {42, [](QWidget* p) { return new DashboardStateNoSpace(p); }},
        {43, [](QWidget* p) { return new DashboardStateConnectionLost(p); }},
    };
    // The map is const, so the lookup goes through find(). An id from a gap, such as 12, gives
    // nullptr instead of a card. With a null parent no widget owns the new card, and the caller
    // has to delete it.
    const auto found = makers.find(id);
    return found == makers.end() ? nullptr : found->second(parent);
}

// The same 19 ids as the keys of the map above, in ascending order. The reference is to a function
// static, so it stays valid after the call.
inline const QList<int>& dashboardCardIds()
{
    static const QList<int> ids{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 21, 22, 23, 24, 25, 41, 42, 43};
    return ids;
}
