#pragma once

#include <QPointer>
#include <QWidget>

// A translucent white veil over its parent (the covered widget). It starts hidden and, while
// shown, keeps its size equal to the covered widget's.
class OverlayBase : public QWidget
{
    Q_OBJECT
public:
    explicit OverlayBase(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_covered;
};
