#pragma once

#include <QHash>
#include <QObject>

class OrvButtonWidget;

// Reports a click of any of its buttons as btnClicked(id). Does not own the buttons: their
// owner keeps them alive while the group is used.
class OrvButtonWidgetGroup : public QObject
{
    Q_OBJECT
public:
    explicit OrvButtonWidgetGroup(QObject* parent = nullptr);

    // Ignored for a null button, a taken id or a button registered already.
    void addButton(int id, OrvButtonWidget* button);
    OrvButtonWidget* button(int id) const;

signals:
    void btnClicked(int id);

private slots:
    void onBtnClicked();

private:
    QHash<int, OrvButtonWidget*> m_buttons;
};
