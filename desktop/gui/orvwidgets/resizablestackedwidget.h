#pragma once

#include <QStackedWidget>

// A stack sized by the page it shows, so pages of different heights do not leave gaps.
class ResizableStackedWidget : public QStackedWidget
{
    Q_OBJECT
public:
    explicit ResizableStackedWidget(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
