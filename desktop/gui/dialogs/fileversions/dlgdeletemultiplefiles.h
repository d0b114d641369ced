#pragma once

#include <QPointer>

#include "gui/orvwidgets/orvdlgcontainer.h"
#include "records/fileversionstreedata.h"

class DlgDeleteMultipleFilesContent;

// Asks before backed-up files are deleted for good. The records stay the caller's and must
// outlive the dialog; their marks say which versions the user kept checked. The getters return
// the last figures the tree reported, whatever the result.
class DlgDeleteMultipleFiles : public OrvDlgContainer
{
    Q_OBJECT
public:
    DlgDeleteMultipleFiles(const FileVersionsTreeDataList& files, const QString& deviceId, QWidget* parent = nullptr);
    ~DlgDeleteMultipleFiles() override;

    quint64 getTotalSize() const;
    uint getSelVersionsCount() const;
    DlgDeleteMultipleFilesContent* deleteContent() const;
    QString trackingName() const override { return QStringLiteral("DlgDeleteMultipleFiles"); }

private:
    QPointer<DlgDeleteMultipleFilesContent> m_content;
};
