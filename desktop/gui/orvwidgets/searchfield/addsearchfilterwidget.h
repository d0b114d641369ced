#pragma once

#include <QFrame>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The first panel of the search field's drop-down: "Add a Search Filter" over the two filters
// to choose from. It keeps no state; the search field swaps in the chosen filter's panel.
class AddSearchFilterWidget : public QFrame
{
    Q_OBJECT
public:
    explicit AddSearchFilterWidget(QWidget* parent = nullptr);

    // Not tied to the skin's change signal: the search field calls it.
    void applyColorScheme();

    QPushButton* dateModifiedButton() const { return m_btnDateModified; }
    QPushButton* fileSizeButton() const { return m_btnFileSize; }

signals:
    void fileSizeClicked();
    void dateModifiedClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();

    QVBoxLayout* m_verticalLayout = nullptr;
    QLabel* m_lblTitle = nullptr;
    QHBoxLayout* m_filtersLayout = nullptr;
    QPushButton* m_btnDateModified = nullptr;
    QPushButton* m_btnFileSize = nullptr;
};
