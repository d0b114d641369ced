#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QToolBar>

#include "gui/orvwidgets/orvtrstring.h"

class INavBtnBuilder;
class OrvNavBtn;
class QAbstractButton;
class QAction;
class QButtonGroup;

// Tool bar of navigation buttons kept by id: a left group (alignment 0) and a right group
// (any other alignment) on either side of a stretching spacer. Type-0 buttons are exclusive
// and one of them is current; navBtnClicked reports the clicks that change something and
// every click on another type. Unknown ids are logged and ignored. The builder is not owned.
class OrvNavBar : public QToolBar
{
    Q_OBJECT
public:
    explicit OrvNavBar(QWidget* parent = nullptr);

    void setBuilder(INavBtnBuilder* builder) { m_builder = builder; }
    INavBtnBuilder* builder() const { return m_builder; }

    // An id already present names the new button from now on.
    void insertButton(int id, int type, int alignment, const QByteArray& cssClass, const OrvTrString& title,
                      const QString& iconPath, bool withOverlay);
    // Makes a type-0 button current and checked without emitting navBtnClicked.
    void activateButton(int id);
    // Just before the spacer, at the end of the left group.
    void insertWidget(QWidget* widget);
    // Checked page buttons are drawn bold (queued: the weight follows the state when it runs).
    void setBoldWhenChecked();
    // The text as given; a language change brings the translated title back.
    void setBtnTitleById(int id, const QString& title);
    void setBtnCssStyleById(int id, const QByteArray& cssClass);
    // Buttons without a badge ignore it.
    void setOverlayValueById(int id, int value);
    void setNavViewButtonEnabled(int id, bool enabled);

    int currentId() const { return m_currentId; }
    OrvNavBtn* button(int id) const { return m_buttons.value(id); }
    QButtonGroup* buttonGroup() const { return m_group; }

signals:
    void navBtnClicked(int id, int type);

private slots:
    void onBtnClicked(int id);
    void onBtnToggled(QAbstractButton* btn, bool checked);

private:
    // Logs the unknown id and answers null.
    OrvNavBtn* findButton(int id) const;

    QHash<int, OrvNavBtn*> m_buttons;
    QButtonGroup* m_group = nullptr;
    int m_currentId = 0;
    QWidget* m_spacer = nullptr;
    QAction* m_spacerAction = nullptr;
    INavBtnBuilder* m_builder = nullptr;
};
