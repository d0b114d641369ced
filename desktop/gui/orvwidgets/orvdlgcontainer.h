#pragma once

#include <QDialog>
#include <QPointer>

#include "gui/orvwidgets/orvtrstring.h"

class IDlgContent;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ShadowProvider;

// The frame of every dialog and secondary window: frameless and translucent, a header with
// logo, title and close button that drags the window, a fade-in, "Shown"/"Hidden" usage events
// under trackingName(), and one content. An IDlgContent ends the dialog through its accepted()
// and rejected(); a plain widget does not.
class OrvDlgContainer : public QDialog
{
    Q_OBJECT
public:
    explicit OrvDlgContainer(QWidget* parent = nullptr);
    ~OrvDlgContainer() override;

    // The previous content is disconnected and taken out of the frame, neither hidden nor
    // deleted (it stays a child of the frame).
    void setContent(IDlgContent* content);
    void setContentWidget(QWidget* widget);
    IDlgContent* content() const;
    QWidget* contentWidget() const { return m_content; }

    // Kept for the language change; shown through setTitleText().
    void setTitle(const OrvTrString& title);
    // Elided once, at the label's width now; the stored title is not changed.
    void setTitleText(const QString& text);
    // The header's text as shown (elided).
    QString titleText() const;
    void setCloseButtonVisible(bool visible);
    void setHeaderVisible(bool visible);
    bool isHeaderVisible() const;
    void setHeaderLogo(const QString& svgPath);
    // Scaled here.
    void setContentMargins(const QMargins& margins);
    // The transparent border around the visible frame, 30 on each side (not scaled).
    QMargins shadowMargins() const;
    // The visible frame inside the shadow, carrying header and content.
    QWidget* innerFrame() const { return m_inner; }

    // The name of the dialog in usage events.
    virtual QString trackingName() const = 0;

protected slots:
    void updateContainerSize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Return and Enter click the content's default OrvButtonWidget, if it has one.
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void applyColorScheme();

private:
    void installContent(QWidget* widget);
    void logUsage(const QString& action);

    QWidget* m_inner = nullptr;
    QGridLayout* m_glDlgLayout = nullptr;
    QWidget* m_wHeader = nullptr;
    QHBoxLayout* m_headerLayout = nullptr;
    QLabel* m_lblHeaderLogo = nullptr;
    QLabel* m_lblHeaderTitle = nullptr;
    QPushButton* m_btnClose = nullptr;
    QVBoxLayout* m_vlDlgContentLayout = nullptr;
    ShadowProvider* m_shadow = nullptr;
    QPointer<QWidget> m_content;
    OrvTrString m_title;
    bool m_dragging = false;
    QPoint m_pressPoint;
};
