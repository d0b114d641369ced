#pragma once

#include <QFont>
#include <QMap>
#include <QWidget>

#include "gui/orvwidgets/orvtrstring.h"

class OrvButtonWidgetGroup;
class QVBoxLayout;

// A column of clickable entries for a tooltip pop-up; a click emits btnClicked(id). Never
// narrower than its minimum width nor than its widest entry after a language change.
class TooltipMenu : public QWidget
{
    Q_OBJECT
public:
    explicit TooltipMenu(int minimumWidth, QWidget* parent = nullptr);

    // Set these before adding entries.
    void setButtonHeight(int height) { m_buttonHeight = height; }
    void setButtonFont(const QFont& font) { m_buttonFont = font; }
    void setButtonAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    void addButton(int id, const OrvTrString& title);
    OrvButtonWidgetGroup* group() const { return m_group; }

signals:
    void btnClicked(int id);

public slots:
    void onSkinChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    int m_minimumWidth = 0;
    int m_buttonHeight = 0;
    int m_leftInset = 10;
    int m_rightInset = 10;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    QFont m_buttonFont;
    QVBoxLayout* m_layout = nullptr;
    OrvButtonWidgetGroup* m_group = nullptr;
    QMap<int, OrvTrString> m_titles;
};
