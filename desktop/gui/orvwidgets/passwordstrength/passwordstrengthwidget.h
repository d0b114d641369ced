#pragma once

#include <QStringList>
#include <QWidget>

class InfoIcon;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;
class StrengthBar;
class TooltipPassStrength;

// The strength meter under a new-password field: caption, level in its colour, an info icon
// listing what a very strong password contains, and a four-segment bar. It is given the score
// only; neither the password nor its score is logged.
class PasswordStrengthWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PasswordStrengthWidget(QWidget* parent = nullptr);
    ~PasswordStrengthWidget() override;

    // 0 none, below 26 weak, to 50 average, to 75 strong, above very strong; negatives weak.
    static int levelForScore(int score);
    void setStrength(int score);
    int level() const { return m_level; }
    // English whatever the interface language; empty at level 0.
    Q_INVOKABLE QString getPassStrengthText() const;
    StrengthBar* strengthBar() const { return m_strengthBar; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslateUi();
    void updateStateLabel();

    int m_level = 0;
    QStringList m_levelTexts;
    TooltipPassStrength* m_tooltip = nullptr;
    QVBoxLayout* m_vlMain = nullptr;
    QHBoxLayout* m_hlLabels = nullptr;
    QLabel* m_lblPasswordStrength = nullptr;
    QLabel* m_lblState = nullptr;
    QSpacerItem* m_iconSpacer = nullptr;
    InfoIcon* m_wInfoIcon = nullptr;
    StrengthBar* m_strengthBar = nullptr;
};
