#pragma once

#include "gui/orvwidgets/orvdlgcontainer.h"

class DlgNotEnoughSpaceRestoreContent;

// Tells that the target disk lacks room for a restore. exec() gives Accepted for "Try Again"
// only; "Cancel", Escape and closing give up the restore.
class DlgNotEnoughSpaceRestore : public OrvDlgContainer
{
    Q_OBJECT
public:
    explicit DlgNotEnoughSpaceRestore(QWidget* parent = nullptr);

    // Both in bytes.
    void setSpaceInfo(quint64 availableSpace, quint64 requiredSpace);
    void setDriveName(const QString& name);

    QString trackingName() const override { return QStringLiteral("DlgNotEnoughSpaceRestore"); }
    DlgNotEnoughSpaceRestoreContent* spaceContent() const { return m_content; }

private:
    DlgNotEnoughSpaceRestoreContent* m_content = nullptr;
};
