#pragma once

#include <QPointer>
#include <QWidget>

class ShadowProvider;

// The pop-up holding a drop-down list: below its parent widget, or above it or right-aligned
// when there is no room in the parent's window. Follows its content's size while open.
class DropdownContainer : public QWidget
{
    Q_OBJECT
public:
    explicit DropdownContainer(QWidget* parent = nullptr);
    ~DropdownContainer() override;

    // Not owned.
    void setContentWidget(QWidget* widget);
    QWidget* contentWidget() const { return m_content; }
    // Scaled here.
    void setContentMargins(int left, int top, int right, int bottom);
    QMargins contentMargins() const;
    void setAlwaysBelow(bool below) { m_alwaysBelow = below; }
    bool alwaysBelow() const { return m_alwaysBelow; }
    void showDropdown();
    ShadowProvider* shadowProvider() const { return m_shadow; }

public slots:
    void updateSizeAndPosition();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ShadowProvider* m_shadow = nullptr;
    QPointer<QWidget> m_content;
    bool m_alwaysBelow = false;
};
