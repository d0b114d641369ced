#pragma once

#include "gui/orvwidgets/orvdlgcontainer.h"

class DlgFileInfoContent;
class RestoreItemData;

// "File Info" of one backed-up file of the restore browser; its only action is "Close".
class DlgFileInfo : public OrvDlgContainer
{
    Q_OBJECT
public:
    static constexpr const char* TITLE_CONTEXT = "DlgFileInfo";

    // Reads the item once; the dialog keeps no pointer to it.
    DlgFileInfo(const QString& deviceId, RestoreItemData* item, QWidget* parent = nullptr);
    ~DlgFileInfo() override;

    DlgFileInfoContent* fileInfoContent() const { return m_content; }
    QString trackingName() const override { return QStringLiteral("DlgFileInfo"); }

private:
    DlgFileInfoContent* m_content = nullptr;
};
