/*
 * Shows two sizes with captions above a bar, and changes them only when the free space is too
 * small. The mode and the drive name are stored because the captions are built from them again
 * after a language change. Captions, sizes and colours are set by separate methods, so updating
 * one leaves the others alone.
 */
#include "requiredspacewidget.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvindicatorprogressbar.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

namespace {
QLabel* makeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(GuiUtils::createFont(11, true, false));
    return label;
}
} // namespace

RequiredSpaceWidget::RequiredSpaceWidget(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("RequiredSpaceWidgetClass"));
    resize(400, 44);

    m_vlContent = new QVBoxLayout(this);
    m_vlContent->setObjectName(QStringLiteral("m_vlContent"));
    m_vlContent->setSpacing(0);
    m_vlContent->setContentsMargins(0, 0, 0, 0);
    m_glText = new QGridLayout();
    m_glText->setObjectName(QStringLiteral("m_glText"));
    m_glText->setHorizontalSpacing(0);
    m_glText->setVerticalSpacing(2);
    m_glText->setContentsMargins(0, 0, 0, 5);
    m_lblAvailableSpace = makeLabel(this, "m_lblAvailableSpace");
    // The caption carries the volume's name, which is outside text.
    m_lblAvailableSpace->setTextFormat(Qt::PlainText);
    // Both size labels stay empty until setSpaceInfo is first called with too little free space.
    m_lblAvailableSpaceSize = makeLabel(this, "m_lblAvailableSpaceSize");
    m_lblRequiredSpace = makeLabel(this, "m_lblRequiredSpace");
    m_lblRequiredSpaceSize = makeLabel(this, "m_lblRequiredSpaceSize");
    m_glText->addWidget(m_lblAvailableSpace, 0, 0);
    m_glText->addWidget(m_lblAvailableSpaceSize, 1, 0);
    m_glText->addWidget(m_lblRequiredSpace, 0, 1, Qt::AlignRight);
    m_glText->addWidget(m_lblRequiredSpaceSize, 1, 1, Qt::AlignRight);
    m_vlContent->addLayout(m_glText);
    m_progressBar = new OrvIndicatorProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("m_progressBar"));
    m_vlContent->addWidget(m_progressBar);

    // No drive name is set yet, so this gives the plain "Available Space:" caption. The other
    // caption comes from setMode below.
    setAvailableSpaceCaption();
    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleMargins(m_glText);
        scale->scaleSpacing(m_glText);
    }
    applyColorScheme();
    setMode(0);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &RequiredSpaceWidget::applyColorScheme);
}

void RequiredSpaceWidget::setSpaceInfo(quint64 availableSpace, quint64 requiredSpace)
{
    // Also covers a requirement of 0: an unsigned free space is at least 0, so the method returns
    // here and the division below cannot have a zero divisor.
    if (availableSpace >= requiredSpace)
        return;
    m_lblAvailableSpaceSize->setText(GuiUtils::sizeToString(availableSpace));
    m_lblRequiredSpaceSize->setText(GuiUtils::sizeToString(requiredSpace));
    // Converted before dividing, as an integer quotient would be 0 for every case that gets here.
    // With 30 free and 120 required, 30 / 120 * 100 sets the bar to 25.
    m_progressBar->setValue(double(availableSpace) / double(requiredSpace) * 100.0);
}

void RequiredSpaceWidget::setMode(int mode)
{
    m_mode = mode;
    setRequiredSpaceCaption();
}

// Takes effect at once, even if no sizes have been shown yet.
void RequiredSpaceWidget::setDriveName(const QString& driveName)
{
    m_driveName = driveName;
    setAvailableSpaceCaption();
}

// The translated text with a drive has its own placeholder, so a translation can put the name
// where its grammar needs it.
void RequiredSpaceWidget::setAvailableSpaceCaption()
{
    m_lblAvailableSpace->setText(m_driveName.isEmpty() ? tr("Available Space:")
                                                       : tr("Available Space in Drive %1").arg(m_driveName));
}

void RequiredSpaceWidget::setRequiredSpaceCaption()
{
    switch (m_mode) {
    case 0: m_lblRequiredSpace->setText(tr("Required Space:")); break;
    case 1: m_lblRequiredSpace->setText(tr("File(s) Size:")); break;
    // An unknown mode clears the caption, so none is left over from the mode before; the size
    // below it stays.
    default: m_lblRequiredSpace->clear(); break;
    }
}

void RequiredSpaceWidget::applyColorScheme()
{
    GuiUtils::setCssClass(m_lblAvailableSpace, QStringLiteral("orv_lighter_text"));
    GuiUtils::setCssClass(m_lblRequiredSpace, QStringLiteral("orv_lighter_text"));
    GuiUtils::setCssClass(m_lblAvailableSpaceSize, QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_lblRequiredSpaceSize, QStringLiteral("orv_lighter_red"));
}

void RequiredSpaceWidget::changeEvent(QEvent* event)
{
    // Renews both captions from the stored drive name and mode. The event ends here, while all
    // other changes go on to QWidget.
    if (event->type() == QEvent::LanguageChange) {
        setAvailableSpaceCaption();
        setRequiredSpaceCaption();
        return;
    }
    QWidget::changeEvent(event);
}
