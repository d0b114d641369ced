#pragma once

#include "gui/orvwidgets/orvdlgcontainer.h"

class DlgInitiateRestoreContent;

// Tells that a restore runs on in the background, with its file count and size; "Got It!"
// accepts. Shown with show() and deletes itself when closed, so make it on the heap only.
class DlgInitiateRestore : public OrvDlgContainer
{
    Q_OBJECT
public:
    explicit DlgInitiateRestore(QWidget* parent = nullptr);

    void setFilesInfo(uint filesCount, quint64 totalSize);

    QString trackingName() const override { return QStringLiteral("DlgInitiateRestore"); }
    DlgInitiateRestoreContent* initiateContent() const { return m_content; }

private:
    DlgInitiateRestoreContent* m_content = nullptr;
};
