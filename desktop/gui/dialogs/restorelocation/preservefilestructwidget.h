#pragma once

#include <QWidget>

class InfoIcon;
class QCheckBox;
class QHBoxLayout;
class QLabel;

// The check box "Preserve File Structure" with an info icon that explains what unchecking does.
// Only a user's click is tracked and reported by toggled(); setChecked() does neither.
class PreserveFileStructWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PreserveFileStructWidget(QWidget* parent = nullptr);

    bool isChecked() const;
    void setChecked(bool checked);

    QCheckBox* checkBox() const { return m_chbPreserve; }
    InfoIcon* infoIcon() const { return m_wInfoIcon; }
    QLabel* tooltipLabel() const { return m_lblTooltip; }

    // The category of its usage event; set by the owner (may stay empty).
    QString m_trackingCategory;

signals:
    void toggled(bool checked);

public slots:
    void onSkinChanged();
    void onChbPreserveClicked(bool checked);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QHBoxLayout* m_hlMain = nullptr;
    QCheckBox* m_chbPreserve = nullptr;
    InfoIcon* m_wInfoIcon = nullptr;
    QLabel* m_lblTooltip = nullptr;
};
