#pragma once

#include "gui/views/ipage.h"

class OrvNotEnoughSpaceBackup;
class QVBoxLayout;

// Setup wizard: the selection is larger than the account's free space. "Back" returns to the
// choice of what to back up.
class PageNotEnoughSpaceBackup : public IPage
{
    Q_OBJECT
public:
    explicit PageNotEnoughSpaceBackup(QWidget* parent = nullptr);
    ~PageNotEnoughSpaceBackup() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override { return false; }
    void retranslate() override;

    // Bytes: the account's free space and the size selected for backup.
    void setSpaceInfo(quint64 availableSpace, quint64 requiredSpace);

    OrvNotEnoughSpaceBackup* panel() const { return m_panel; }

private:
    OrvNotEnoughSpaceBackup* m_panel = nullptr;
    QVBoxLayout* m_layout = nullptr;
};
