#pragma once

#include <QWidget>

class OrvIndicatorProgressBar;
class QGridLayout;
class QLabel;
class QVBoxLayout;

// The free space beside the size that does not fit into it, over a bar filled to the share of
// the requirement that the free space covers.
class RequiredSpaceWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RequiredSpaceWidget(QWidget* parent = nullptr);

    // Only while availableSpace < requiredSpace; otherwise labels and bar keep what they show.
    void setSpaceInfo(quint64 availableSpace, quint64 requiredSpace);
    // 0 "Required Space:", 1 "File(s) Size:", any other value no caption.
    void setMode(int mode);
    int mode() const { return m_mode; }
    // The volume whose free space is shown; empty for none.
    void setDriveName(const QString& driveName);

    QLabel* availableSpaceLabel() const { return m_lblAvailableSpace; }
    QLabel* availableSpaceSizeLabel() const { return m_lblAvailableSpaceSize; }
    QLabel* requiredSpaceLabel() const { return m_lblRequiredSpace; }
    QLabel* requiredSpaceSizeLabel() const { return m_lblRequiredSpaceSize; }
    OrvIndicatorProgressBar* progressBar() const { return m_progressBar; }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void applyColorScheme();

private:
    void setAvailableSpaceCaption();
    void setRequiredSpaceCaption();

    QVBoxLayout* m_vlContent = nullptr;
    QGridLayout* m_glText = nullptr;
    QLabel* m_lblAvailableSpace = nullptr;
    QLabel* m_lblAvailableSpaceSize = nullptr;
    QLabel* m_lblRequiredSpace = nullptr;
    QLabel* m_lblRequiredSpaceSize = nullptr;
    OrvIndicatorProgressBar* m_progressBar = nullptr;
    int m_mode = 0;
    QString m_driveName;
};
