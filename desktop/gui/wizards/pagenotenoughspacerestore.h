#pragma once

#include "gui/views/ipage.h"

class OrvNotEnoughSpaceRestore;
class QVBoxLayout;

// Disaster recovery: the chosen target lacks room. "Try Again" goes on (the wizard measures
// again), "Cancel" back to the choice of location.
class PageNotEnoughSpaceRestore : public IPage
{
    Q_OBJECT
public:
    explicit PageNotEnoughSpaceRestore(QWidget* parent = nullptr);

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override { return false; }
    void retranslate() override;

    // Bytes of the first target volume that lacks room.
    void setSpaceInfo(quint64 availableSpace, quint64 requiredSpace);

    OrvNotEnoughSpaceRestore* panel() const { return m_wNotEnoughSpace; }

private:
    QVBoxLayout* m_vlContent = nullptr;
    OrvNotEnoughSpaceRestore* m_wNotEnoughSpace = nullptr;
};
