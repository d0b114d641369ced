/*
 * Builds the start-up window by laying a loader and a text label over a picture. The constructor
 * sets up everything at the current display scale; afterwards only the text changes, through
 * setText().
 */
#include "gui/splash/orvsplashscreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvanimatedlabel.h"
#include "gui/skin/uiscale.h"

namespace {

int scaled(int value)
{
    // Without a scale object, sizes stay at their design values.
    const UiScale* uiScale = OrvDeskCore::instance()->getUiScale();
    return uiScale ? uiScale->scale(value) : value;
}

} // namespace

OrvSplashScreen::OrvSplashScreen() : QSplashScreen(QPixmap())
{
    m_loader = new OrvAnimatedLabel(this);
    m_lblText = new QLabel(this);
    m_lblText->setWordWrap(true);
    m_lblText->setFont(GuiUtils::createFont(14, false, false));
    GuiUtils::setCssClass(m_lblText, QStringLiteral("orv_splash_message"));

    m_loader->load(QStringLiteral(":/splashscreen/splash_loader_15_15.svg"), QSize(scaled(18), scaled(18)));

    auto* vbox = new QVBoxLayout(this);
    // A fixed gap keeps the loader row below the upper part of the picture; the expanding spacer
    // at the end takes the remaining height.
    vbox->addItem(new QSpacerItem(0, scaled(174), QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto* hbox = new QHBoxLayout;
    hbox->setSpacing(scaled(14));
    // Expanding spacers on both sides keep the loader and text centred as a pair.
    hbox->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    hbox->addWidget(m_loader);
    hbox->addWidget(m_lblText);
    hbox->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vbox->addLayout(hbox);
    vbox->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    const QPixmap picture(QStringLiteral(":/splashscreen/splash_screen_375_390.png"));
    // Replaces the empty pixmap given to the base class, and the window takes its size from it.
    // The aspect ratio is kept, so one side may end up smaller than the box asked for.
    setPixmap(picture.scaled(scaled(375), scaled(390), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void OrvSplashScreen::setText(const QString& text)
{
    m_lblText->setText(text);
    update();
}

QString OrvSplashScreen::text() const
{
    return m_lblText->text();
}

void OrvSplashScreen::mousePressEvent(QMouseEvent* event)
{
    // The base handler, which would hide the splash, is deliberately not called.
    event->ignore();
}
