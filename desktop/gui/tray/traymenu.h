#pragma once

#include <QMenu>

// A context menu for the status-bar icon with one entry that closes the application.
class TrayMenu : public QMenu
{
    Q_OBJECT
public:
    explicit TrayMenu(QWidget* parent = nullptr);

    // Beside the point, away from the system bar.
    void popupAt(const QPoint& pos);
    QAction* exitAction() const { return m_exitAction; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QAction* m_exitAction = nullptr;
};
