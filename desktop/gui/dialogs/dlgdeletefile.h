#pragma once

#include "gui/orvwidgets/orvdlgcontainer.h"

class DlgDeleteFileContent;
class FileVersionsTreeData;

// Asks before one backed-up file with a single version is deleted: accepted after
// "Yes, Delete File", rejected after "Do Not Delete" or the close button.
class DlgDeleteFile : public OrvDlgContainer
{
    Q_OBJECT
public:
    static constexpr const char* TITLE_CONTEXT = "DlgDeleteFile";

    // Reads the entry once; no pointer to it is kept.
    DlgDeleteFile(FileVersionsTreeData* item, QWidget* parent = nullptr);
    ~DlgDeleteFile() override;

    DlgDeleteFileContent* deleteFileContent() const { return m_content; }
    QString trackingName() const override { return QStringLiteral("DlgDeleteFile"); }

private:
    DlgDeleteFileContent* m_content = nullptr;
};
