#pragma once

#include <QFrame>
#include <QString>

class OrvAnimatedLabel;
class OrvButtonWidget;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPropertyAnimation;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

// The thin bar above a file browser's content while a search runs: the running animation or
// the result icon, the result count with the searched text (elided in the middle so the stop
// button stays in view), "Try Again" after an error, and a sweeping 1 px progress line.
class FileSplitterSearchWidget : public QFrame
{
    Q_OBJECT
public:
    enum State { Idle = 0, Searching = 1, Completed = 2, Failed = 3 };

    explicit FileSplitterSearchWidget(QWidget* parent = nullptr);

    void startSearch(const QString& text);
    // A page or batch arrived; the last one completes the search, an error ends it.
    void updateSearchStatus(int count, bool isLastPage, bool hasError);

    int state() const { return m_state; }

signals:
    void searchStopped();
    void btnTryAgainClicked();

public slots:
    void setCssStyles();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Ui
    {
        QVBoxLayout* m_mainLayout = nullptr;
        QSpacerItem* m_topSpacer = nullptr;
        QHBoxLayout* m_hlSearchInfo = nullptr;
        OrvAnimatedLabel* m_lblSearchingAnimation = nullptr;
        QLabel* m_lblIcon = nullptr;
        QLabel* m_lblSearchInfo = nullptr;
        OrvButtonWidget* m_btnTryAgain = nullptr;
        QSpacerItem* m_stretch = nullptr;
        QPushButton* m_btnStopSearch = nullptr;
        QSpacerItem* m_bottomSpacer = nullptr;
        QProgressBar* m_pbSearchProgress = nullptr;
    };

    void setupUi();
    void retranslateUi();
    void setState(int state);
    void setBackgroundClass();
    QString stateText() const;
    void updateInfoText();

    int m_state = Idle;
    int m_count = 0;
    QString m_searchText;
    QPropertyAnimation* m_progressAnimation = nullptr;
    Ui m_ui;
};
