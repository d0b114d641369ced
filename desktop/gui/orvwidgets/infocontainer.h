#pragma once

#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QWidget>

class CollapseWidget;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class ShadowProvider;

// Framed panel: a small header (icon and title) above one replaceable content widget,
// optionally inside a shadow border, optionally following its content's size, optionally with
// a collapse strip on one edge.
class InfoContainer : public QWidget
{
    Q_OBJECT
public:
    InfoContainer(bool withShadow, QWidget* parent = nullptr, bool followContent = false);
    ~InfoContainer() override;

    void setIcon(const QString& svgPath);
    void setTitle(const QString& title);
    void setHeaderVisible(bool visible);
    // The previous content is hidden, not deleted, and stays a child of the frame.
    void setContentWidget(QWidget* widget);
    // Only the first call creates the strip; later ones change nothing.
    void addCollapseWidget(int side);
    // Ignored while there is no strip.
    void setCollapseSide(int side);
    QMargins shadowMargins() const;

    QWidget* contentWidget() const { return m_content; }
    QWidget* frameWidget() const { return m_frame; }
    QWidget* header() const { return m_wHeader; }
    QLabel* headerLabel() const { return m_lblHeader; }
    QLabel* iconLabel() const { return m_lblIcon; }
    CollapseWidget* collapseWidget() const { return m_collapse; }

signals:
    void collapsePressed();

public slots:
    void applyColorScheme();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_followContent = false;
    bool m_withShadow = false;
    bool m_following = false; // our own resize lays the content out again: not followed
    QSize m_shadowExtraSize;
    QPointer<QWidget> m_content;
    QWidget* m_frame = nullptr;
    CollapseWidget* m_collapse = nullptr;
    ShadowProvider* m_shadow = nullptr;

    QVBoxLayout* m_vlMain = nullptr;
    QWidget* m_wHeader = nullptr;
    QHBoxLayout* m_hlHeader = nullptr;
    QLabel* m_lblIcon = nullptr;
    QLabel* m_lblHeader = nullptr;
};
