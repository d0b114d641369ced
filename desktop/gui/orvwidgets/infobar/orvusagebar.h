#pragma once

#include <QColor>
#include <QProgressBar>

class QPropertyAnimation;

// Thin bar of used space over estimated space, both in percent; each layer turns to its high
// colour from 85 %.
class OrvUsageBar : public QProgressBar
{
    Q_OBJECT
    Q_PROPERTY(double usage READ usage WRITE setUsageValue)
    Q_PROPERTY(double estimated READ estimated WRITE setEstimatedValue)
public:
    static constexpr double HIGH_USAGE_PERCENT = 85.0;
    static constexpr int ANIMATION_MS = 500;

    explicit OrvUsageBar(QWidget* parent = nullptr);

    // Animated from the current value; drops the link setValues makes.
    void setUsage(bool animated, double percent);
    void setEstimated(bool animated, double percent);
    // Both layers from 0; animated, the estimated layer grows after the used one.
    void setValues(bool animated, double usage, double estimated);

    double usage() const { return m_usage; }
    double estimated() const { return m_estimated; }
    QColor usageColor() const { return m_usageColor; }
    QColor estimatedColor() const { return m_estimatedColor; }
    QColor canalColor() const { return m_canal; }
    QPropertyAnimation* usageAnimation() const { return m_usageAnimation; }
    QPropertyAnimation* estimatedAnimation() const { return m_estimatedAnimation; }
    // Whether the used layer's end starts the estimated layer's animation.
    bool isChained() const { return bool(m_chain); }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void onSkinChanged();

private:
    void setUsageValue(double value);
    void setEstimatedValue(double value);
    void loadColors();
    void pickColors();
    void unchain();

    double m_usage = 0.0;
    double m_estimated = 0.0;
    QColor m_canal;
    QColor m_usageColor;
    QColor m_estimatedColor;
    QColor m_usageNormal;
    QColor m_usageHigh;
    QColor m_estimatedNormal;
    QColor m_estimatedHigh;
    QPropertyAnimation* m_usageAnimation = nullptr;
    QPropertyAnimation* m_estimatedAnimation = nullptr;
    QMetaObject::Connection m_chain;
};
