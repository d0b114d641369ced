#pragma once

#include <QWidget>

class QLabel;

// The empty-state cover of a job list: "There's no recent history" over the whole list, which
// it follows in size. Its page shows or hides it.
class NoRecentHistory : public QWidget
{
    Q_OBJECT
public:
    explicit NoRecentHistory(QWidget* parent);

    QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_label;
};
