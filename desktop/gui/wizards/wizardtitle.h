#pragma once

#include <QVariant>
#include <QWidget>

class InfoIcon;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;

// Title bar at the top of a wizard page and of the wizard-style panels: a row for small buttons,
// a large title and an info icon (hidden).
class WizardTitle : public QWidget
{
    Q_OBJECT
public:
    explicit WizardTitle(QWidget* parent = nullptr);

    void setTitle(const QString& text);
    QString title() const;
    void setTitleCssClass(const QVariant& cssClass);
    // Spacing of the bar's main layout; the caller scales it.
    void setSpacing(int spacing);
    int spacing() const;

private:
    QVBoxLayout* m_vlMainLayout = nullptr;
    QHBoxLayout* m_hlBtns = nullptr;
    QSpacerItem* m_topGap = nullptr;
    QHBoxLayout* m_hlTitle = nullptr;
    // A plain word-wrapping label until the kit's word-wrap label is in the tree.
    QLabel* m_lblTitle = nullptr;
    InfoIcon* m_wInfoIcon = nullptr;
};
