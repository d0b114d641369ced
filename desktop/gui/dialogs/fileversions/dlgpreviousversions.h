#pragma once

#include <QPointer>

#include "gui/orvwidgets/orvdlgcontainer.h"
#include "records/fileversionsdata.h"

class DlgPreviousVersionsContent;

// Lists the stored versions of one file and lets the user pick one; the restore browser shows
// it with "View All". The picked record stays owned by the dialog.
class DlgPreviousVersions : public OrvDlgContainer
{
    Q_OBJECT
public:
    explicit DlgPreviousVersions(bool previousVersions, QWidget* parent = nullptr);
    ~DlgPreviousVersions() override;

    void setFileName(const QString& fileName);
    // The dialog owns the records from now on (see DlgPreviousVersionsContent::setVersions).
    void setVersions(const FileVersionsDataList& versions, int selectedIndex);
    // Null when none is selected.
    FileVersionsData* getSelectedVersion() const;
    DlgPreviousVersionsContent* versionsContent() const;
    QString trackingName() const override { return QStringLiteral("DlgPreviousVersions"); }

private:
    QPointer<DlgPreviousVersionsContent> m_content;
};
