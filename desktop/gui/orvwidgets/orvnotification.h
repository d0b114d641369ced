#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "gui/orvwidgets/orvtrstring.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ShadowProvider;

// The product's own notice window by the system bar: header with logo and close button, a
// large title, a content widget and an optional centred action button. It has no timer: it
// stays until it is closed.
class OrvNotification : public QWidget
{
    Q_OBJECT
public:
    explicit OrvNotification(QWidget* parent = nullptr);
    ~OrvNotification() override;

    // Shown as plain text: titles are built from back-end data such as message subjects.
    void setTitle(const OrvTrString& title);
    void setBackgroundClass(const QVariant& cssClass);
    // The previous content is hidden, not deleted; the title wraps to the new content's width.
    void setContentWidget(QWidget* widget);
    // Takes the button; a previous one is deleted.
    void setActionButton(QAbstractButton* button, const OrvTrString& text);
    // Places the window at the primary screen's corner by the system bar and shows it.
    void showNotification();
    // Screen and available geometry to place by in place of the primary screen's (tests);
    // an invalid pair goes back to the screen.
    void setScreenGeometries(const QRect& screenGeometry, const QRect& availableGeometry);

    QString backgroundClass() const { return m_backgroundClass; }
    QAbstractButton* actionButton() const { return m_actionButton; }
    QWidget* contentWidget() const { return m_content; }
    QLabel* titleLabel() const { return m_lblTitle; }
    QLabel* logoLabel() const { return m_lblLogo; }
    QLabel* headerTitleLabel() const { return m_lblHeaderTitle; }
    QPushButton* closeButton() const { return m_btnClose; }
    QWidget* mainArea() const { return m_wMain; }
    QWidget* footer() const { return m_wFooter; }
    // The visible, white-framed part inside the transparent border.
    QWidget* visibleFrame() const;
    int placementMargin() const { return m_placementMargin; }

public slots:
    void applyColorScheme();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();

    QWidget* m_inner = nullptr;
    ShadowProvider* m_shadow = nullptr;
    int m_placementMargin = 0;
    QPointer<QWidget> m_content;
    QPointer<QAbstractButton> m_actionButton;
    OrvTrString m_title;
    OrvTrString m_actionText;
    QString m_backgroundClass;
    QRect m_screenGeometry;
    QRect m_availableGeometry;

    QVBoxLayout* m_vlMain = nullptr;
    QWidget* m_wMain = nullptr;
    QGridLayout* m_glMain = nullptr;
    QHBoxLayout* m_hlHeader = nullptr;
    QLabel* m_lblLogo = nullptr;
    QLabel* m_lblHeaderTitle = nullptr;
    QPushButton* m_btnClose = nullptr;
    QLabel* m_lblTitle = nullptr;
    QVBoxLayout* m_vlContent = nullptr;
    QWidget* m_wFooter = nullptr;
    QHBoxLayout* m_hlFooter = nullptr;
};
