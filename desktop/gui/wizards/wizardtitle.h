#pragma once

#include <QFont>
#include <QVariant>
#include <QWidget>

class InfoIcon;
class OrvWordWrapLabel;
class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;

// Title bar at the top of a wizard page and of the wizard-style panels: a row for small buttons,
// a large title and an info icon, hidden until it has something to explain. A plain-text title
// wider than the bar is set in a smaller size of its font so that it stays whole on one line.
class WizardTitle : public QWidget
{
    Q_OBJECT
public:
    explicit WizardTitle(QWidget* parent = nullptr);

    void setTitle(const QString& text);
    QString title() const;
    void setTitleCssClass(const QVariant& cssClass);
    void setTitleFont(const QFont& font);
    // Spacing of the bar's main layout; the caller scales it.
    void setSpacing(int spacing);
    int spacing() const;
    // The gap between the button row and the title becomes that high (the caller scales it).
    void setTopSpacing(int height);
    // Right of the buttons already in the row.
    void addButton(QWidget* button);
    // The info icon's pop-up shows the widget on hover; the icon becomes visible.
    void setInfoWidget(QWidget* widget);

    OrvWordWrapLabel* titleLabel() const { return m_lblTitle; }
    InfoIcon* infoIcon() const { return m_wInfoIcon; }
    QHBoxLayout* buttonRow() const { return m_hlBtns; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitTitle();

    QVBoxLayout* m_vlMainLayout = nullptr;
    QHBoxLayout* m_hlBtns = nullptr;
    QSpacerItem* m_topGap = nullptr;
    QHBoxLayout* m_hlTitle = nullptr;
    OrvWordWrapLabel* m_lblTitle = nullptr;
    InfoIcon* m_wInfoIcon = nullptr;
    QFont m_titleFont;
};
