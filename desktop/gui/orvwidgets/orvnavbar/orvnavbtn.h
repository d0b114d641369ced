#pragma once

#include <QByteArray>
#include <QIcon>
#include <QString>
#include <QToolButton>

#include "gui/orvwidgets/orvtrstring.h"

// One button of a navigation bar: type 0 is checkable (a view or page), any other type is an
// action. The title is kept untranslated so a language change translates it again.
class OrvNavBtn : public QToolButton
{
    Q_OBJECT
public:
    OrvNavBtn(int type, int alignment);

    // Does nothing here; the badge button shows the value.
    virtual void setOverlayValue(int value);

    void setIcons(const QIcon& icon, const QIcon& pressedIcon);
    void setTitle(const OrvTrString& title);
    void setCssClass(const QByteArray& cssClass);
    void setTextPrefix(const QString& prefix) { m_textPrefix = prefix; }

    int type() const { return m_type; }
    int alignment() const { return m_alignment; }
    QIcon normalIcon() const { return m_icon; }
    QIcon pressedIcon() const { return m_pressedIcon; }
    OrvTrString title() const { return m_title; }
    QByteArray cssClass() const { return m_cssClass; }
    QString textPrefix() const { return m_textPrefix; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void onSkinChanged();

private:
    void applyTitle();

    int m_type = 0;
    int m_alignment = 0;
    QIcon m_icon;
    QIcon m_pressedIcon;
    OrvTrString m_title;
    QByteArray m_cssClass;
    QString m_textPrefix;
};
