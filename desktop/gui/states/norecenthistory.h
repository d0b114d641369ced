#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

// The empty-state cover of a job list: "There's no recent history" over the whole list view it
// is made on. Its page shows or hides it; while shown it keeps the list view's size. The text
// stays in the language current when it was made.
class NoRecentHistory : public QFrame
{
    Q_OBJECT
public:
    explicit NoRecentHistory(QWidget* parent);
    ~NoRecentHistory() override;

    QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void setCssStyles();

private:
    QWidget* m_parent;
    QVBoxLayout* m_vlPage;
    QLabel* m_lblText;
};
