#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

// The blue title strip at the top of a page; the page fills its title label and layout.
class PageHeader : public QWidget
{
    Q_OBJECT
public:
    explicit PageHeader(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_lblTitle; }
    QHBoxLayout* mainLayout() const { return m_hlMain; }

private:
    QLabel* m_lblTitle = nullptr;
    QHBoxLayout* m_hlMain = nullptr;
};
