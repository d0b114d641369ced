#pragma once

#include <QString>

#include "gui/restore/overlaybase.h"

class OrvAnimation;
class OrvProgressBar;
class QLabel;
class QSpacerItem;
class QVBoxLayout;

// Laid over the restore page while backed-up files are deleted: the deleting animation, the
// number of items, a progress bar and the percentage done with the total size.
class DeleteLoadingScreen : public OverlayBase
{
    Q_OBJECT
public:
    static constexpr const char* TR_CONTEXT = "DeleteLoadingScreen";

    explicit DeleteLoadingScreen(QWidget* parent);

    // Completed over items, truncated; 0 without items; not capped at 100.
    int percentage() const;
    QString titleText() const;
    QString subtitleText() const;
    double barValue() const;

public slots:
    void setTotalSize(qulonglong totalSize);
    void setItemsCount(uint itemsCount);
    void setCompletedItemsCount(uint itemsCount);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void applyColorScheme();

private:
    void readFormats();
    void updateTitle();
    void updateProgress();

    QString m_titleFormat;
    QString m_subtitleFormat;
    quint64 m_totalSize = 0;
    uint m_itemsCount = 0;
    uint m_completedItemsCount = 0;

    QVBoxLayout* m_vlMain = nullptr;
    OrvAnimation* m_wAnimation = nullptr;
    QLabel* m_lblTitle = nullptr;
    QSpacerItem* m_spacerTitle = nullptr;
    OrvProgressBar* m_pbProgress = nullptr;
    QLabel* m_lblSubtitle = nullptr;
};
