<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ro_RO" sourcelanguage="en_US">
<context>
    <name>ActivityDelegate</name>
    <message>
        <source>Restore file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActivityModel</name>
    <message>
        <source>Deleted &lt;b&gt;%1&lt;/b&gt; from %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renamed &lt;b&gt;%1&lt;/b&gt; in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edited &lt;b&gt;%1&lt;/b&gt; in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added &lt;b&gt;%1&lt;/b&gt; in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved &lt;b&gt;%1&lt;/b&gt; from %2 to %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared link to &lt;b&gt;%1&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invited collaborators on &lt;b&gt;%1&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Joined folder &lt;b&gt;%1&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left folder &lt;b&gt;%1&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actions</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AddMoreFilesWidget</name>
    <message>
        <source>Customize Your Backup Selections</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AddSearchFilterWidget</name>
    <message>
        <source>Date Modified:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AddSearchFilterWidgetClass</name>
    <message>
        <source>Add a Search Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AvailableSpaceWidget</name>
    <message>
        <source>Available Space:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected Files:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackupGroupsManager</name>
    <message>
        <source>Documents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Music</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Videos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Emails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Others</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackupJobsModel</name>
    <message>
        <source>Backup - Pending...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore - Pending...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup (paused)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore (paused)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup progress...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore progress...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup (error)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore (error)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheduled backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Queued</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indexing files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup - Indexing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore - Indexing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%L1 {/%L1/Files|File/} Updated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%L1 {/%L1/Files|File/} Restored</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackupSplitterView</name>
    <message>
        <source>Drag and Drop here...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are now searching in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search everywhere...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackupSplitterWithHeader</name>
    <message>
        <source>Launch Wizard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device name must be between %1 and %2 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A device with this name already exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We could not complete your request due to unexpected problem on our side, please try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackupTableModel</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CoInvitationsBar</name>
    <message>
        <source>View All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(%1) Pending {/%1/Invites|Invite/} for Collaboration</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CoInvitationsWidget</name>
    <message>
        <source>Accept All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decline All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CollaboratorsDelegate</name>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConflictingFilesModel</name>
    <message>
        <source>File(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore and Keep Both</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore and Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Restore</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContentFolderMenu</name>
    <message>
        <source>File Info...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Selected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardStateBackup</name>
    <message>
        <source>Backup progress...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backing Up:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pending Tasks:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardStateBackupError</name>
    <message>
        <source>Backup Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardStateBackupIndexing</name>
    <message>
        <source>Backup - Indexing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pending Tasks:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardStateBackupPaused</name>
    <message>
        <source>Backup (paused)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backing up:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Queued tasks:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardStateConnectionLost</name>
    <message>
        <source>Connection Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please check your Internet connection and if the problem persists, contact support at:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>International (Ireland)#:&lt;br&gt;&lt;b style=&quot;font-size:%1px&quot;&gt;%2&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>International (USA)#:&lt;br&gt;&lt;b style=&quot;font-size:%1px&quot;&gt;%2&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USA Toll Free#:&lt;br&gt;&lt;b style=&quot;font-size:%1px&quot;&gt;%2&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardStateDriveEmpty</name>
    <message>
        <source>Drive is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Files to Drive</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardStateDriveUpToDate</name>
    <message>
        <source>No sync activity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recently synced:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%L1 {/%L1/files|file/}</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardStateMessage</name>
    <message>
        <source>You Have a Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Our customer support team has responded to your ticket.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardStateNoBackup</name>
    <message>
        <source>Help Protect Your Files!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You may avoid the risk of losing files by creating and running backups.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup Your Files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardStateNoSpace</name>
    <message>
        <source>Not Enough Space...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have reached your current quota of %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardStateRestore</name>
    <message>
        <source>Restore progress...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restoring:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Queued tasks:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardStateRestoreError</name>
    <message>
        <source>Restore Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardStateRestoreIndexing</name>
    <message>
        <source>Restore - Indexing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pending Tasks:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardStateRestorePaused</name>
    <message>
        <source>Restore (paused)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restoring:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Queued tasks:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardStateSync</name>
    <message>
        <source>Syncronizing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files to be synced:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardStateSyncError</name>
    <message>
        <source>Sync error...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There was a problem syncronizing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardStateSyncPaused</name>
    <message>
        <source>Sync is paused...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files to be synced:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DashboardStateTasksComplete</name>
    <message>
        <source>Tasks Completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%L1 {/%L1/files|file/}</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DateRangeFilter</name>
    <message>
        <source>datemodified:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DateRangeFilterClass</name>
    <message>
        <source>Select a Date or Date Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last 7 Days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last 30 Days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeleteLoadingScreen</name>
    <message>
        <source>Deleting %L1 {/%L1/Items|Item/}...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1% of %2 Complete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgAppUpdateContentClass</name>
    <message>
        <source>Orvane Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading Update...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgAutoImportContent</name>
    <message>
        <source>Automatically import photos when this device is connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatically import videos when this device is connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgBackupSchedule</name>
    <message>
        <source>Backup Schedule</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgBackupScheduleContent</name>
    <message>
        <source>Edit backup schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgCollaborateContent</name>
    <message>
        <source>Send Invitation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite more people</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Invitation</source>
        <comment>Button title</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove all</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgConflictingFilesContent</name>
    <message>
        <source>%L1 {/%L1/Files|File/} Already {/%L1/Exist|Exists/} On Your Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Let Me Decide for Each File...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgConflictingFilesContentClass</name>
    <message>
        <source>Restore Files and Keep Existing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Files and Replace Existing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do Not Restore These Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgDeleteFile</name>
    <message>
        <source>Delete File?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgDeleteFileContent</name>
    <message>
        <source>&lt;b&gt;WARNING! THIS ACTION IS NOT REVERSIBLE!&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do You Want to Delete This File?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes, Delete File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do Not Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgDeleteFileContentClass</name>
    <message>
        <source>Versions:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgDeleteMultipleFiles</name>
    <message>
        <source>Delete Files?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgDeleteMultipleFilesContent</name>
    <message>
        <source>&lt;b&gt;WARNING! THIS ACTION IS NOT REVERSIBLE!&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do You Want to Delete These Files?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do Not Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgDeleteMultipleFilesContentClass</name>
    <message>
        <source>Are You Sure You Want to &lt;b&gt;Permanently Delete&lt;/b&gt; All Versions of the Following Files?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes, Delete Selected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgFileInfo</name>
    <message>
        <source>File Info</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgFileInfoContent</name>
    <message>
        <source>%1 File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Created:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgFileInfoContentClass</name>
    <message>
        <source>Total Backup Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens With:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgFlatConflictingFilesContent</name>
    <message>
        <source>You have configured %1 to restore all selected files to a single directory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%L2 files with identical file names have been selected from different paths.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decide individually...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore all files to a single directory.
Duplicate files will be renamed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore all files with their original file
structure</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgFlatConflictingFilesContentClass</name>
    <message>
        <source>How do you want to proceed?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgNothingToBackupContent</name>
    <message>
        <source>The Are No Files in Your Backup Selection</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgNothingToBackupContentClass</name>
    <message>
        <source>It appears that the folder(s) you are trying to backup are empty.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgPreviousVersions</name>
    <message>
        <source>Previous Versions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Versions</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgPreviousVersionsContent</name>
    <message>
        <source>All Versions of &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Another Version of &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Versions of &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View and Restore a Previous Version of &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Selected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgRestoreLocationContent</name>
    <message>
        <source>Where Do You Want Your Files Restored?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose Restore Location</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgRestoreLocationContentClass</name>
    <message>
        <source>Restore Files in This Folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>THE LOCATION DOES NOT EXIST. PLEASE SELECT ANOTHER LOCATION.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgShareLink</name>
    <message>
        <source>Edit link security</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share link to &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgShareLinkContent</name>
    <message>
        <source>Email link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit link security</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Link</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgShareLinkContentClass</name>
    <message>
        <source>Send Email</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgUpdateAvailableContent</name>
    <message>
        <source>Update Available</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgUpdateAvailableContentClass</name>
    <message>
        <source>Upgrade to Orvane Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Now</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DriveDelegate</name>
    <message>
        <source>View Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collaborate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share Link</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DriveJobDelegate</name>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share Link...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Link...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DriveModel</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileSizeFilter</name>
    <message>
        <source>size:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileSizeFilterClass</name>
    <message>
        <source>Search for Files by Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiny (0 - 10 KB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Small (0 - 100 KB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Medium (100 KB - 1 MB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Large (1 - 16 MB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Huge (16 - 128 MB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gigantic ( &gt; 128 MB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileSplitterSearchWidget</name>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searching... %L1 {/%L1/Files|File/} {/%L1/Found|Found/} for &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Completed. %L1 {/%L1/Files|File/} {/%L1/Found|Found/} for &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Encountered an Unexpected Error and Could not Complete Successfully...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileTypesContent</name>
    <message>
        <source>Add specific filetype</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Example:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileVersionsModel</name>
    <message>
        <source>File Versions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version Size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileVersionsTreeModel</name>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FlatConflictingFilesModel</name>
    <message>
        <source>File(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Restore</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderContentDelegate</name>
    <message>
        <source>Previous Versions</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeaderStateBackupError</name>
    <message>
        <source>Backup Error!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeaderStateBackupIdle</name>
    <message>
        <source>Select Files and Folders to Backup</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeaderStateBackupInProgress</name>
    <message>
        <source>Backing Up %L2 of %L1 {/%L1/Files|File/}</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeaderStateBackupPaused</name>
    <message>
        <source>Backup (paused)...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeaderStateRestoreError</name>
    <message>
        <source>Restore Error!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeaderStateRestoreIdle</name>
    <message>
        <source>Your Backed-Up-Files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeaderStateRestoreInProgress</name>
    <message>
        <source>Restoring %L2 of %L1 {/%L1/Files|File/}</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeaderStateRestorePaused</name>
    <message>
        <source>Restore (paused)...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IDashboardStateBackupActive</name>
    <message>
        <source>%L1 {/%L1/files|file/}</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IDashboardStateBackupError</name>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact support...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IHeaderStateError</name>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IHeaderStateIndexing</name>
    <message>
        <source>Indexing Files...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IInfoStateError</name>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IJobDelegate</name>
    <message>
        <source>More Info...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%L2 of %L1 {/%L1/files|file/}</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoBar</name>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoBarClass</name>
    <message>
        <source>Space Used:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoStateBackup</name>
    <message>
        <source>Backup progress...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoStateBackupError</name>
    <message>
        <source>Backup Error!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoStateBackupIndexing</name>
    <message>
        <source>Backup Indexing...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoStateBackupPaused</name>
    <message>
        <source>Backup &amp; restore is paused...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoStateConnectionLost</name>
    <message>
        <source>Connection Lost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoStateDriveEmpty</name>
    <message>
        <source>Your drive is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Files to Drive</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoStateDriveUpToDate</name>
    <message>
        <source>Drive is up to date</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoStateMessage</name>
    <message>
        <source>You Have a Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoStateNoBackup</name>
    <message>
        <source>No Files Have Been Backed Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup Files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoStateNoSpace</name>
    <message>
        <source>Not Enough Space</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoStateRestore</name>
    <message>
        <source>Restore progress...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoStateRestoreError</name>
    <message>
        <source>Restore Error!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoStateRestoreIndexing</name>
    <message>
        <source>Restore - Indexing...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoStateRestorePaused</name>
    <message>
        <source>Backup &amp; restore is paused...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoStateSync</name>
    <message>
        <source>Syncronizing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%L1 {/%L1/files|file/}</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoStateSyncError</name>
    <message>
        <source>Sync error!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoStateSyncPaused</name>
    <message>
        <source>Synchronizing is paused...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoStateTasksComplete</name>
    <message>
        <source>Tasks Completed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobCompletedNotificationContentClass</name>
    <message>
        <source>Files Restored:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files Updated:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files Skipped:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Errors:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Finished:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elapsed Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remaining Space:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LanguageManager</name>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed %1 at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed on %1 at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>d</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%L1 {/%L1/bytes|byte/}</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Orvane Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Backups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MoreInfoContent</name>
    <message>
        <source>Files to be Updated:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files to be Restored:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files Updated:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files Restored:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Finished:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estimating...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No files were backed up. Please &lt;b&gt;Try Again&lt;/b&gt;. If the problem persists please contact the support desk, by opening the application and clicking on the support tab.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%L1 {/%L1/files|file/} {/%L1/were not|was not/} backed up. Please &lt;b&gt;Try Again&lt;/b&gt;. If the problem persists please contact the support desk, by opening the application and clicking on the support tab.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No files were restored. Please &lt;b&gt;Try Again&lt;/b&gt;. If the problem persists please contact the support desk, by opening the application and clicking on the support tab.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%L1 {/%L1/files|file/} {/%L1/were not|was not/} restored. Please &lt;b&gt;Try Again&lt;/b&gt;. If the problem persists please contact the support desk, by opening the application and clicking on the support tab.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In Progress...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheduled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indexing Files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MoreInfoContentClass</name>
    <message>
        <source>Task Status:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Errors:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estimated Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remaining Space:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewMessageNotificationContentClass</name>
    <message>
        <source>Our customer support team has responded to your ticket.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoRecentHistoryClass</name>
    <message>
        <source>There&apos;s no recent history</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NothingToRestoreClass</name>
    <message>
        <source>No Files Are Backed Up from This Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Files for Backup</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationStatesController</name>
    <message>
        <source>We receive a new support request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We answer a support request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I run out of space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internet connection is lost...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup is complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore is complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file is synced from another device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file is synced from current device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I have installed but never used Orvane</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotifySettingsModel</name>
    <message>
        <source>Notify me when...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By tray pop-up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By email</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvAddEmails</name>
    <message>
        <source>Email message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>optional</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvBackupScheduleWidget</name>
    <message>
        <source>Not recommended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To avoid interrupting your workflow, Orvane automatic backup can be configured to only run after your PC has been in an idle state for a specified amount of time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not backing up items regularly creates a risk of items being lost, which is why regularly scheduled or automatic backups are recommended.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvBrowseFolder</name>
    <message>
        <source>Select a Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvCalendarSnapshots</name>
    <message>
        <source>Select a Date to Restore From</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvDeviceName</name>
    <message>
        <source>Rename This Device</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvDlgContainer</name>
    <message>
        <source>Edit collaborators on &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite people to collaborate on &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvFileTypesWidget</name>
    <message>
        <source>Select by category or type...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvFinishWidget</name>
    <message>
        <source>&lt;b&gt;You can continue to work&lt;/b&gt; on your computer while the backup is in progress.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To view the status of the backup process, click on the &lt;b&gt;Orvane taskbar icon.&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;You can continue to work&lt;/b&gt; on your computer while restoring is in progress.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To view the status of the restore process, click on the &lt;b&gt;Orvane taskbar icon.&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t show this again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvane will backup
%1 {/%1/Files|File/} (%2)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvane will restore
%1 {/%1/Files|File/} (%2)...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvLinkField</name>
    <message>
        <source>COPY</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvLinkSecurityWidget</name>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvLoadingScreen</name>
    <message>
        <source>Processing...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvNotEnoughSpaceBackup</name>
    <message>
        <source>Oops! Not Enough Space...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have selected to backup %1 of data which exceeds your available space.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To delete files from your existing backups, close this dialogue window and go to the My Backups tab.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You may click &lt;b&gt;Back&lt;/b&gt; to deselect items to avoid exceeding your available space.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Or Deleting%1 items previously backed up to create additional space.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvNotEnoughSpaceRestore</name>
    <message>
        <source>Not Enough Hard Disk Space...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvOkButton</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvRangeField</name>
    <message>
        <source>Byte(s)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvSelectionBar</name>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvTrayWindowBase</name>
    <message>
        <source>Sign Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit Orvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collaboration Invites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup - Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore - Details</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageAbout</name>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 may distribute code of other parties together with %2.&lt;br&gt;&lt;br&gt;The notices and licence terms of that code are in the file &quot;license.txt&quot; in the %2 folder and at this address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Special Discount Terms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>www.orvane.com</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageAccount</name>
    <message>
        <source>Username:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please Enter a Password Between %1 and %2 Characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passwords mismatch.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your password has been successfully changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There was a problem, please try again. If the problem persists, please contact &lt;a href=&quot;#&quot; style=&quot;text-decoration: none; color:%1&quot;&gt;Support&lt;/a&gt;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageAccountClass</name>
    <message>
        <source>Current Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm New Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Password:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageBackup</name>
    <message>
        <source>Indexing Files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageBackupRestore</name>
    <message>
        <source>My Backups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Backup</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageBackupSettings</name>
    <message>
        <source>Hourly backup:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do Not Backup the Following File Types:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do Not Backup the Following File Paths:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do Not Backup the Following File Sizes:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Do not check these options if you want all file sizes backed up)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The listed Paths will not be backed up and you must delete the particular paths that you want to back up.  You may also enter additional paths, that you do not want backed up.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 {/%1/hours|hour/}</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageConfirmAccount</name>
    <message>
        <source>Confirm Activation of Your Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There was a problem, please try again. If the problem persists, please contact support at</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please confirm your account in the email sent to you by Orvane Backup to proceed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>International (Ireland)#: &lt;br&gt; &lt;b style=&quot;font-size:%1px&quot;&gt; %2 &lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> International (USA)#:&lt;br&gt; &lt;b style=&quot;font-size:%1px&quot;&gt; %2 &lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> USA Toll Free#: &lt;br&gt;&lt;b style=&quot;font-size:%1px&quot;&gt; %2 &lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageCreateAccount</name>
    <message>
        <source>Create a Orvane Backup Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid email. Please enter a valid email.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email already exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passwords mismatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password must be between %1 and %2 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There was a problem, please try again. If the problem persists, please contact Support at &lt;br&gt; &lt;br&gt; International (Ireland)#: %1 &lt;br&gt; &lt;br&gt; International (USA)#: %2 &lt;br&gt;&lt;br&gt; USA Toll Free#: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email already used in another product. Enter new email.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>* By clicking &quot;Create my Account&quot; you confirm that you have read and agree to the %1 and the %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageDashboard</name>
    <message>
        <source>New Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Backups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Files to Drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 New {/%1/Messages|Message/}</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageDeletedFiles</name>
    <message>
        <source>View on Website</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageDrive</name>
    <message>
        <source>Share Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can drag and drop files here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View on Website</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Drive Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search in Drive...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageDriveActivity</name>
    <message>
        <source>Review your recent drive activity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View on Website</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageDriveEmpty</name>
    <message>
        <source>Drag files here to add to drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your drive is empty...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Drive Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageDriveSync</name>
    <message>
        <source>Open Drive Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Files Online</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageEstimatingRecovery</name>
    <message>
        <source>Estimating Recovery Details...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disaster Recovery Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An unexpected problem occurred during the Disaster Recovery Process. Please try again later. If this issue persists, please contact us via Orvane Backup Support.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageGeneralSettings</name>
    <message>
        <source>Updates and Startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageHelpDesk</name>
    <message>
        <source>Click the &lt;b&gt;%1&lt;/b&gt; button in this window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit a Support Ticket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Tickets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvane Backup Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 New {/%1/Messages|Message/}</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageHelpDeskClass</name>
    <message>
        <source>Quick Start Guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Fill out the form&lt;/b&gt; with detailed information describing your issue.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Our Helpdesk will contact you directly.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageLogin</name>
    <message>
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong Email or password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password must be between %1 and %2 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There was a problem, please try again. If the problem persists, please contact Support at &lt;br&gt; &lt;br&gt; International (Ireland)#: %1 &lt;br&gt; &lt;br&gt; International (USA)#: %2 &lt;br&gt; &lt;br&gt; USA Toll Free#: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The email that you have entered has not yet been confirmed. &lt;b&gt;&lt;a href=# style=color:&quot;%1&quot; style=text-decoration:none&gt;Click Here&lt;/a&gt;&lt;/b&gt; for instructions about email confirmations.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageLoginClass</name>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <comment>Placeholder String</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forgot password?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login to Orvane Backup</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageMyTickets</name>
    <message>
        <source>New Ticket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Support Tickets</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageNameYourPc</name>
    <message>
        <source>Name Your Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device name must be between %1 and %2 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There was a problem, please try again. If the problem persists, please contact Support at &lt;br&gt; &lt;br&gt; International (Ireland)#: %1 &lt;br&gt; &lt;br&gt; International (USA)#: %2 &lt;br&gt;&lt;br&gt; USA Toll Free#: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a different name a device with this name already exists</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageNameYourPcClass</name>
    <message>
        <source>Use the default computer name or enter a custom name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageNetwork</name>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageNetworkClass</name>
    <message>
        <source>Proxy Server:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable proxy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy Login:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageRecoveryDetails</name>
    <message>
        <source>Recovery Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageRestore</name>
    <message>
        <source>Indexing Files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading Dates...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose Restore Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter at least %1 {/%1/characters|character/}</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disaster Recovery will restore all your backed up files for this device.&lt;br&gt;&lt;br&gt; This process might take significant time to complete and might require a large amount of hard drive space on this device. &lt;b&gt;We recommend that you only use this feature in the event that you have lost ALL your data.&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageRestoreClass</name>
    <message>
        <source>Disaster Recovery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Now</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageRestoreSettings</name>
    <message>
        <source>When the Restored File Already Exists:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecting this option will only overwrite local files if their modification date is older than the versions you select from %1. The overwritten local files may be permanently deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecting this option will overwrite local files and automatically replace them with the versions you select from %1. &lt;br&gt; &lt;b&gt; THE OVERWRITTEN LOCAL FILES MAY BE PERMANENTLY DELETED! &lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageScanningFiles</name>
    <message>
        <source>Scanning Files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please Wait...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageScanningFilesClass</name>
    <message>
        <source>Orvane Backup is scanning your device for files and will categorize them.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageSelectRecoveryLocation</name>
    <message>
        <source>Select Recovery Location</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageSendingFailed</name>
    <message>
        <source>Ticket Submission Failure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>International (Ireland)#:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>International (USA)#:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USA Toll Free#:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageSendingFailedClass</name>
    <message>
        <source>Please try again. If the problem persists, please try contacting customer support at the phone number below.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageSetupSchedule</name>
    <message>
        <source>Setup Backup Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageSharedFolders</name>
    <message>
        <source>Edit your shared folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View on Website</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageSharedLinks</name>
    <message>
        <source>View and edit the links to your files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View on Website</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Link</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageStartProtecting</name>
    <message>
        <source>Start Protecting Your Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 will automatically scan the device systems and/or hard drives for all files, folders, data and other materials to assist and make it easier for %1 users and subscribers to readily identify what they would like to select to back up. Depending on the amount of data on your device and the particular %1 level you have selected, the automatic scanning process may require the use or purchase of additional space. Users may deselect items that they wish to not back up.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom backup does not automatically scan the items on a device. This option allows users and subscribers to manually review items to select the particular items they want backed up.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageSubmitTicket</name>
    <message>
        <source>You have just submitted a ticket!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait for at least 30 seconds before submitting another ticket.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please Fill Out the Form Below to Submit a Ticket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Ticket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type your issue here...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message Empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must enter a description of the issue that you are experiencing to submit a ticket.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageSubmitTicketClass</name>
    <message>
        <source>Problem Type:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageSubmittingTicketClass</name>
    <message>
        <source>Submitting Ticket...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait while your ticket is being created..</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageTicketDetails</name>
    <message>
        <source>You have just replied to a ticket!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait for at least 30 seconds to add another reply.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The conversation could not be saved to the chosen file. Please choose another one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Ticket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check For New Messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message Empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must enter text to submit a response.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please try again. If the problem persists, please try contacting customer support at &lt;br&gt; International (Ireland)#: %1 &lt;br&gt; International (USA)#: %2 &lt;br&gt; USA Toll Free#: %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageTicketDetailsClass</name>
    <message>
        <source>Reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type your response here...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This ticket is closed. If you have any further issues, please open a new ticket.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageTicketReceivedClass</name>
    <message>
        <source>Thank You for Submitting a Ticket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A Support Agent Will Respond to You Shortly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View My Tickets</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageUpdatesAndEventsClass</name>
    <message>
        <source>Automatically Check for Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Orvane on System Startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimize Orvane on System Startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Splash Screen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageWarning</name>
    <message>
        <source>WARNING!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvane Disaster Recovery is designed only for cases where you have suffered a complete loss of ALL data from a device. For example, this function can be used to restore all of your Orvane backed up data to a new device if an existing device experiences a complete malfunction.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Orvane Disaster Recovery feature can be extremely beneficial, but should only be used in cases where you need to restore ALL of your data to a device. The Orvane Disaster Recovery Process may slow down your Internet speed, consume all of your hard drive space and/or severely impact system performance for many hours or longer.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageWhatDoYouWantToBackup</name>
    <message>
        <source>What do you want to backup?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The categories below identified for backup have been developed based on Orvane Backup&apos;s formulation of file extensions and excluded paths.&lt;br&gt;&lt;br&gt;You may further restrict the extensions and path configuration with the Orvane Backup Settings feature.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageWizardSettings</name>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageWizardSettingsClass</name>
    <message>
        <source>Select Language:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy server:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable proxy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy Login:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PasswordStrengthWidget</name>
    <message>
        <source>Weak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Average</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strong</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Very Strong</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PasswordStrengthWidgetClass</name>
    <message>
        <source>Password strength:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreserveFileStructWidget</name>
    <message>
        <source>If you uncheck this option,&lt;br/&gt;your files will be restored in a&lt;br/&gt;&lt;b&gt;single directory&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreserveFileStructWidgetClass</name>
    <message>
        <source>Preserve File Structure</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreviousVersionsModel</name>
    <message>
        <source>File Versions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QAbstractListModel</name>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt; invited you to collaborate on folder &lt;b&gt;%2&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QSortFilterProxyModel</name>
    <message>
        <source>Deleted File(s)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QStyledItemDelegate</name>
    <message>
        <source>Accept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decline</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RequiredSpaceWidget</name>
    <message>
        <source>Available Space:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available Space in Drive %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Required Space:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File(s) Size:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResDeleteManager</name>
    <message>
        <source>Delete Aborted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We couldn&apos;t delete the selected files due to an ongoing Backup process.

Please, wait for the Backup to complete and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Got it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Was Aborted Unexpectedly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We couldn&apos;t complete the delete process successfully. Some files might not be deleted. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RestoreTableModel</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Versions</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SelectedFilesRestoreModel</name>
    <message>
        <source>Files You Have Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select File Version</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SelectedItemsModel</name>
    <message>
        <source>Files You Have Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsFooterClass</name>
    <message>
        <source>Restore Displayed Settings to Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving Changes...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes Saved</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Orvane Backup - Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SharedFoldersDelegate</name>
    <message>
        <source>Edit Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SharedFoldersModel</name>
    <message>
        <source>Folder name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Owner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actions</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SharedLinksDelegate</name>
    <message>
        <source>View Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Link</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SharedLinksModel</name>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actions</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpaceButton</name>
    <message>
        <source>Space Left</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SqlCipherDriver</name>
    <message>
        <source>Error opening database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database is not open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to begin transaction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to commit transaction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to rollback transaction</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SqlCipherResult</name>
    <message>
        <source>Unable to prepare statement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database is not open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No SQL statement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to bind parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to execute statement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No prepared statement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to fetch row</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartUpManager</name>
    <message>
        <source>Signing in...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SupportWindow</name>
    <message>
        <source>Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Ticket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Tickets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvane Backup Support</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SyncJobsModel</name>
    <message>
        <source>Paused...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Syncronizing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File couldn&apos;t be synced</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TicketDetailsDelegate</name>
    <message>
        <source>Show More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending Message...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending Failed!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TicketDetailsModel</name>
    <message>
        <source>Support Agent</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TooltipFileVersions</name>
    <message>
        <source>View All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TooltipPassStrengthClass</name>
    <message>
        <source>A Very Strong Password Contains:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;• At least 1 digit&lt;p&gt;
&lt;p&gt;• Lowercase letters&lt;p&gt;
&lt;p&gt;• UPPERCASE letters&lt;p&gt;
• At least 8 characters</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message>
        <source>Exit Orvane Backup</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ViewBackup</name>
    <message>
        <source>Select Files to Backup</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ViewDrive</name>
    <message>
        <source>Orvane Drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drive activity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ViewRestore</name>
    <message>
        <source>Select Files to Restore</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
