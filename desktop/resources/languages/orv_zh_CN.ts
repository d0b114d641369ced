<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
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
    <name>OrvBrowseFolder</name>
    <message>
        <source>Select a Folder</source>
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
</TS>
