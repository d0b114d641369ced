#pragma once

#include <QPixmap>
#include <QWidget>

class OrvIndicatorProgressBar;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The account's free space beside the size of the current selection, the smaller one on the
// left, over a bar that is blue while the selection fits and red once it does not.
class AvailableSpaceWidget : public QWidget
{
    Q_OBJECT
public:
    // 0 before the first size information, 1 while the selection fits, 2 when it does not.
    enum State { NoInfo = 0, Fits = 1, DoesNotFit = 2 };

    explicit AvailableSpaceWidget(QWidget* parent = nullptr);

    void setSpaceInfo(quint64 availableSpace, quint64 selectedSize);
    int state() const { return m_state; }

    QLabel* leftIcon() const { return m_leftIcon; }
    QLabel* rightIcon() const { return m_rightIcon; }
    QLabel* leftTextLabel() const { return m_lblLeftSpaceText; }
    QLabel* leftSizeLabel() const { return m_lblLeftSpaceSize; }
    QLabel* rightTextLabel() const { return m_lblRightSpaceText; }
    QLabel* rightSizeLabel() const { return m_lblRightSpaceSize; }
    OrvIndicatorProgressBar* progressBar() const { return m_progressBar; }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void applyColorScheme();

private:
    void translateCaptions();
    void setCaptions();
    void colorDots();
    static QString valueColorId(int state);
    static QString restColorId(int state);

    QVBoxLayout* m_vlMain = nullptr;
    QHBoxLayout* m_hlLabels = nullptr;
    QLabel* m_leftIcon = nullptr;
    QLabel* m_lblLeftSpaceText = nullptr;
    QLabel* m_lblLeftSpaceSize = nullptr;
    QLabel* m_rightIcon = nullptr;
    QLabel* m_lblRightSpaceText = nullptr;
    QLabel* m_lblRightSpaceSize = nullptr;
    OrvIndicatorProgressBar* m_progressBar = nullptr;
    int m_state = NoInfo;
    QPixmap m_dot;
    QString m_availableCaption;
    QString m_selectedCaption;
};
