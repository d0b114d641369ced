#pragma once

#include <QFrame>

class QButtonGroup;
class QCheckBox;
class QHBoxLayout;
class QPushButton;

// The bar above a file browser's folder content: "Select All" on the left, the icon-grid (0)
// and table (1) switches on the right. It keeps neither the view mode nor the selection.
class OrvSelectionBar : public QFrame
{
    Q_OBJECT
public:
    enum ViewMode : int { GridView = 0, TableView = 1 };

    explicit OrvSelectionBar(QWidget* parent = nullptr);
    ~OrvSelectionBar() override;

    // Without echo: no selectionChanged() follows.
    void setSelectAllChecked(bool checked);

signals:
    // The user toggled "Select All".
    void selectionChanged(bool selected);
    // Only for the button that became checked.
    void viewModeSwitched(int viewMode);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void applyColorScheme();
    void onSwitchButtonToggled(int id, bool checked);

private:
    QButtonGroup* m_group = nullptr;
    QHBoxLayout* m_hLayout = nullptr;
    QCheckBox* m_chbSelectAll = nullptr;
    QPushButton* m_btnList = nullptr;
    QPushButton* m_btnTable = nullptr;
};
