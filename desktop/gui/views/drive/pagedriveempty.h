#pragma once

#include <QStringList>

#include "gui/views/ipage.h"

class OrvAnimation;
class OrvButton;
class OrvDropWidget;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;

// The drive view's welcome page for a drive without files: title, introduction strip, a drop
// area and "Open Drive Folder", which switches to the drive page. Not in the sub-navigation.
class PageDriveEmpty : public IPage
{
    Q_OBJECT
public:
    explicit PageDriveEmpty(QWidget* parent = nullptr);
    ~PageDriveEmpty() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override { return false; }
    void retranslate() override;
    // Restarts the introduction strip from its first frame.
    void activate() override;

    OrvDropWidget* dropArea() const { return m_frDropArea; }
    OrvButton* openFolderButton() const { return m_btnOpenFolder; }
    OrvAnimation* introStrip() const { return m_wSpriteImage; }
    QLabel* titleLabel() const { return m_lblTitle; }
    QLabel* emptyIconLabel() const { return m_lblDrvEmptyIcon; }
    QLabel* emptyTextLabel() const { return m_lblDrvEmptyTxt; }

signals:
    // Local paths of the URLs dropped on the drop area, in their order; "" for a non-local URL.
    void itemsDropped(QStringList paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onBtnOpenFolderClicked();
    void onItemsDropped(QStringList paths);

private:
    void buildForm();

    QVBoxLayout* m_vlPage = nullptr;
    QVBoxLayout* m_vlTop = nullptr;
    QLabel* m_lblTitle = nullptr;
    OrvAnimation* m_wSpriteImage = nullptr;
    QVBoxLayout* m_vlBottom = nullptr;
    QHBoxLayout* m_hlDriveEmptyText = nullptr;
    QLabel* m_lblDrvEmptyIcon = nullptr;
    QLabel* m_lblDrvEmptyTxt = nullptr;
    QSpacerItem* m_spacerAboveDrop = nullptr;
    OrvDropWidget* m_frDropArea = nullptr;
    QSpacerItem* m_spacerBelowDrop = nullptr;
    OrvButton* m_btnOpenFolder = nullptr;
};
