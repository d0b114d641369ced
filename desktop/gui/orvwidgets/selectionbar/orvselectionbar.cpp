/*
 * Lays out a check box and two exclusive view switches in a bar and passes their toggles on as
 * signals. The button group turns a click on a switch into the id of a view mode, while the check
 * box is wired straight to selectionChanged. An owner showing a selection made elsewhere calls
 * setSelectAllChecked, which changes the box without a signal. The style classes are set on
 * construction and again at each skin change.
 */
#include "gui/orvwidgets/selectionbar/orvselectionbar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSignalBlocker>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

OrvSelectionBar::OrvSelectionBar(QWidget* parent)
    : QFrame(parent)
    , m_group(new QButtonGroup())
{
    setObjectName(QStringLiteral("OrvSelectionBar"));
    resize(400, 25);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_hLayout = new QHBoxLayout(this);
    m_hLayout->setObjectName(QStringLiteral("m_hLayout"));
    m_hLayout->setSpacing(0);
    m_hLayout->setContentsMargins(15, 0, 20, 0);
    m_chbSelectAll = new QCheckBox(this);
    m_chbSelectAll->setObjectName(QStringLiteral("m_chbSelectAll"));
    m_btnList = new QPushButton(this);
    m_btnList->setObjectName(QStringLiteral("m_btnList"));
    m_btnList->setFixedSize(21, 21);
    m_btnList->setCheckable(true);
    // Checked before the group is connected, so the starting grid mode is not announced by
    // viewModeSwitched.
    m_btnList->setChecked(true);
    m_btnTable = new QPushButton(this);
    m_btnTable->setObjectName(QStringLiteral("m_btnTable"));
    m_btnTable->setFixedSize(21, 21);
    m_btnTable->setCheckable(true);
    m_hLayout->addWidget(m_chbSelectAll);
    m_hLayout->addWidget(m_btnList);
    m_hLayout->addWidget(m_btnTable);

    m_chbSelectAll->setFont(GuiUtils::createFont(11, false, false));
    m_chbSelectAll->setText(tr("Select All"));
    m_btnList->setIcon(QIcon(GuiUtils::svgToPixmap(QStringLiteral(":/common/grid_layout.svg"))));
    m_btnTable->setIcon(QIcon(GuiUtils::svgToPixmap(QStringLiteral(":/common/list_layout.svg"))));

    // The ids are the view modes that viewModeSwitched reports: m_btnList, with the grid icon,
    // stands for GridView and m_btnTable for TableView.
    m_group->addButton(m_btnList, GridView);
    m_group->addButton(m_btnTable, TableView);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idToggled, this,
            &OrvSelectionBar::onSwitchButtonToggled);
    applyColorScheme();
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleHeight(m_chbSelectAll);
        scale->scaleSize(m_btnList);
        scale->scaleSize(m_btnTable);
        scale->scaleMargins(m_hLayout);
    }
    const QSize iconSize(GuiUtils::scaled(21), GuiUtils::scaled(21));
    m_btnList->setIconSize(iconSize);
    m_btnTable->setIconSize(iconSize);
    connect(m_chbSelectAll, &QCheckBox::toggled, this, &OrvSelectionBar::selectionChanged);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvSelectionBar::applyColorScheme);
}

OrvSelectionBar::~OrvSelectionBar()
{
    // The group was made without a parent, so it is deleted by hand; the buttons are children of
    // the bar and go with it.
    delete m_group;
}

void OrvSelectionBar::setSelectAllChecked(bool checked)
{
    // Signals stay blocked until the function returns, so an owner that updates the box from its
    // own selection does not start a loop.
    const QSignalBlocker blocker(m_chbSelectAll);
    m_chbSelectAll->setChecked(checked);
}

void OrvSelectionBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_chbSelectAll->setText(tr("Select All"));
    else
        QWidget::changeEvent(event);
}

void OrvSelectionBar::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("header_title orv_selection_bar"));
    GuiUtils::setCssClass(m_chbSelectAll, QStringLiteral("orv_checkbox orv_text orv_checked_blue"));
    GuiUtils::setCssClass(m_btnList, QStringLiteral("orv_switch_view"));
    GuiUtils::setCssClass(m_btnTable, QStringLiteral("orv_switch_view"));
}

void OrvSelectionBar::onSwitchButtonToggled(int id, bool checked)
{
    // A switch gives two toggles: from grid to table the group reports 0 unchecked and 1 checked,
    // and only viewModeSwitched(1) is emitted.
    if (checked)
        emit viewModeSwitched(id);
}
