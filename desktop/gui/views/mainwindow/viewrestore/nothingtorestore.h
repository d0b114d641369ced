#pragma once

#include <QFrame>

class OrvAnimation;
class OrvButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The restore page's empty state for a device without any snapshot: a short animation, the
// reason and a way to the backup page. The page places and shows it over the browser.
class NothingToRestore : public QFrame
{
    Q_OBJECT
public:
    explicit NothingToRestore(QWidget* parent = nullptr);
    ~NothingToRestore() override;

    void retranslate();
    // From the first frame; plays once.
    void startAnimation();

    OrvAnimation* animation() const { return m_wSpriteImage; }
    QLabel* textLabel() const { return m_lblText; }
    OrvButton* backupNowButton() const { return m_btnBackupNow; }

signals:
    void btnBackupNowClicked();

private:
    QVBoxLayout* m_vlPage = nullptr;
    OrvAnimation* m_wSpriteImage = nullptr;
    QLabel* m_lblText = nullptr;
    QHBoxLayout* m_hlButton = nullptr;
    OrvButton* m_btnBackupNow = nullptr;
};
