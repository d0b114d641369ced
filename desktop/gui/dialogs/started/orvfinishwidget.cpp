/*
 * Builds a panel that reports a running backup or restore, and reacts to its checkbox and button.
 * The constructor lays out the widgets, then applies fonts, style classes, scaling and texts, and
 * connects the signals last. The mode is fixed at construction and selects the hints, the style
 * class and the title wording. The title needs figures too, so it stays unset until setFilesInfo()
 * has stored a count and a size text; a later retranslateUi() rebuilds it from those stored
 * values.
 */
#include "orvfinishwidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "gui/wizards/wizardtitle.h"
#include "settings/settingsmanager.h"

namespace {
// Translation context of the button text. The mode texts go through tr() and so use the class's
// own context; a text moved from one to the other no longer finds its translation and shows in
// English.
const char* const UI_CONTEXT = "OrvFinishWidgetClass";

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Equal minimum and maximum widths pin the label at 180, so a long hint wraps and grows downwards
// instead of widening the panel.
QLabel* makeOption(QWidget* parent, const char* name)
{
    QLabel* label = makeLabel(parent, name);
    label->setWordWrap(true);
    label->setMinimumSize(180, 0);
    label->setMaximumSize(180, QWIDGETSIZE_MAX);
    return label;
}
} // namespace

OrvFinishWidget::OrvFinishWidget(int mode, bool showCheckBox, QWidget* parent)
    : QFrame(parent), m_mode(mode), m_showCheckBox(showCheckBox)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OrvFinishWidgetClass"));
    resize(400, 308);

    m_vlContent = new QVBoxLayout(this);
    m_vlContent->setObjectName(QStringLiteral("m_vlContent"));
    m_vlContent->setSpacing(0);
    m_vlContent->setContentsMargins(0, 0, 0, 15);
    m_wTitle = new WizardTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_vlContent->addWidget(m_wTitle);
    // The layout owns this spacer once it is added. The pointer is kept so that the gap can be
    // scaled further down.
    m_titleGap = new QSpacerItem(20, 60, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlContent->addItem(m_titleGap);

    m_glOptions = new QGridLayout();
    m_glOptions->setObjectName(QStringLiteral("m_glOptions"));
    m_glOptions->setHorizontalSpacing(6);
    m_glOptions->setVerticalSpacing(40);
    m_glOptions->setContentsMargins(40, 0, 0, 0);
    m_lblFirstDot = makeLabel(this, "m_lblFirstDot");
    m_lblFirstDot->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_glOptions->addWidget(m_lblFirstDot, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    m_lblFirstOption = makeOption(this, "m_lblFirstOption");
    m_glOptions->addWidget(m_lblFirstOption, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    // The expanding third column takes up the spare width, which keeps the hints next to their
    // dots.
    m_glOptions->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    m_lblSecondDot = makeLabel(this, "m_lblSecondDot");
    m_glOptions->addWidget(m_lblSecondDot, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    m_lblSecondOption = makeOption(this, "m_lblSecondOption");
    m_glOptions->addWidget(m_lblSecondOption, 1, 1);
    m_vlContent->addLayout(m_glOptions);
    m_vlContent->addItem(new QSpacerItem(20, 51, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_chkBoxDontShowThisAgain = new QCheckBox(this);
    m_chkBoxDontShowThisAgain->setObjectName(QStringLiteral("m_chkBoxDontShowThisAgain"));
    m_chkBoxDontShowThisAgain->setLayoutDirection(Qt::LeftToRight);
    m_vlContent->addWidget(m_chkBoxDontShowThisAgain, 0, Qt::AlignHCenter);
    m_buttonGap = new QSpacerItem(1, 14, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlContent->addItem(m_buttonGap);
    m_btnFinish = new OrvButton(this);
    m_btnFinish->setObjectName(QStringLiteral("m_btnFinish"));
    m_btnFinish->setMinimumSize(0, 30);
    m_btnFinish->setMaximumSize(QWIDGETSIZE_MAX, 30);
    m_vlContent->addWidget(m_btnFinish, 0, Qt::AlignHCenter);
    // Must come before setModeTexts(), because it blanks the checkbox label that setModeTexts()
    // fills in.
    setUiTexts();

    m_btnFinish->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/check_white_15_15.svg"));
    m_btnFinish->setButtonType(1);
    for (QWidget* widget : {static_cast<QWidget*>(m_lblFirstDot), static_cast<QWidget*>(m_lblSecondDot),
                            static_cast<QWidget*>(m_lblFirstOption), static_cast<QWidget*>(m_lblSecondOption),
                            static_cast<QWidget*>(m_chkBoxDontShowThisAgain)})
        widget->setFont(GuiUtils::createFont(12, false, false));
    // The checkbox is created even when it is not wanted and is just hidden, so the code that sets
    // its font, text and style needs no null checks.
    m_chkBoxDontShowThisAgain->setVisible(m_showCheckBox);
    applyColorScheme();
    // Only the two modes have a look of their own.
    switch (m_mode) {
    case BackupMode: GuiUtils::setCssClass(this, QStringLiteral("finish_backup_widget")); break;
    case RestoreMode: GuiUtils::setCssClass(this, QStringLiteral("finish_restore_widget")); break;
    default: GuiUtils::setCssClass(this, QVariant()); break;
    }

    // Without a scale object the sizes set above stay as they are.
    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleHeight(m_btnFinish);
        scale->scaleWidth(m_lblFirstOption);
        scale->scaleWidth(m_lblSecondOption);
        scale->scaleMargins(m_vlContent);
        scale->scaleMargins(m_glOptions);
        scale->scaleSpacer(m_titleGap, QSizePolicy::Fixed, QSizePolicy::Fixed);
        scale->scaleSpacer(m_buttonGap, QSizePolicy::Fixed, QSizePolicy::Fixed);
        scale->scaleSpacing(m_glOptions);
    }
    m_wTitle->setSpacing(GuiUtils::scaled(24));
    setModeTexts();

    // The constructor has already applied the classes once, so this connection serves later skin
    // changes.
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvFinishWidget::applyColorScheme);
    connect(m_btnFinish, &OrvButton::clicked, this, &OrvFinishWidget::onBtnFinishClicked);
    // Connected at the end, so nothing done while the panel is being built can write the setting.
    connect(m_chkBoxDontShowThisAgain, &QCheckBox::toggled, this, &OrvFinishWidget::onCheckBoxChecked);
}

// Stores the figures before rebuilding the title, since setSummaryTitle() reads them from the
// members. It may be called again; the new figures then replace the old ones.
void OrvFinishWidget::setFilesInfo(uint filesCount, quint64 totalSize)
{
    m_filesCount = filesCount;
    m_sizeText = GuiUtils::sizeToString(totalSize);
    setSummaryTitle();
}

// Keeps the order used by the constructor: the fixed texts first, then the mode texts, which also
// restore the checkbox label and the title.
void OrvFinishWidget::retranslateUi()
{
    setUiTexts();
    setModeTexts();
}

void OrvFinishWidget::setUiTexts()
{
    m_lblFirstDot->setText(QStringLiteral("\u2022"));
    m_lblSecondDot->setText(QStringLiteral("\u2022"));
    m_chkBoxDontShowThisAgain->setText(QString());
    m_btnFinish->setText(QCoreApplication::translate(UI_CONTEXT, "Got It!"));
}

// Fills in the texts that depend on the mode. An unknown mode clears both hints but still gets the
// checkbox label, and setSummaryTitle() then returns without touching the title.
void OrvFinishWidget::setModeTexts()
{
    switch (m_mode) {
    case BackupMode:
        m_lblFirstOption->setText(
            tr("<b>You can continue to work</b> on your computer while the backup is in progress."));
        m_lblSecondOption->setText(
            tr("To view the status of the backup process, click on the <b>Orvane taskbar icon.</b>"));
        break;
    case RestoreMode:
        m_lblFirstOption->setText(
            tr("<b>You can continue to work</b> on your computer while restoring is in progress."));
        m_lblSecondOption->setText(
            tr("To view the status of the restore process, click on the <b>Orvane taskbar icon.</b>"));
        break;
    default:
        m_lblFirstOption->clear();
        m_lblSecondOption->clear();
        break;
    }
    m_chkBoxDontShowThisAgain->setText(tr("Don't show this again"));
    setSummaryTitle();
}

// Builds the title in two steps: the count goes through the plural parser, then the size is put
// in.
void OrvFinishWidget::setSummaryTitle()
{
    // An empty size text means that no figures have arrived yet, which is the case when the
    // constructor gets here through setModeTexts(). A file count of zero does not stop the title
    // by itself.
    if ((m_mode != BackupMode && m_mode != RestoreMode) || m_sizeText.isEmpty())
        return;
    const QString summary = m_mode == BackupMode ? tr("Orvane will backup\n%1 {/%1/Files|File/} (%2)...")
                                                 : tr("Orvane will restore\n%1 {/%1/Files|File/} (%2)...");
    // The count is written with English grouping whatever the system locale is.
    const QStringList count{GuiUtils::toEnglishString(m_filesCount)};
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    QString title = language ? language->parsePluralStr(summary, count) : summary;
    // The parser is given the count alone, so %2 is filled in here. Doing it last also keeps the
    // size text from being read as plural markup. With a size text of 2 MB, "(%2)..." becomes "(2
    // MB)...".
    m_wTitle->setTitle(title.replace(QStringLiteral("%2"), m_sizeText));
}

// Runs once during construction and again on each skinChanged signal. It uses the labels, the
// checkbox, the button and the title bar, so all of them must exist before the first call.
void OrvFinishWidget::applyColorScheme()
{
    for (QLabel* label : {m_lblFirstDot, m_lblSecondDot, m_lblFirstOption, m_lblSecondOption})
        GuiUtils::setCssClass(label, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_chkBoxDontShowThisAgain, QStringLiteral("orv_checkbox"));
    GuiUtils::setCssClass(m_btnFinish, QStringLiteral("accented_btn"));
    m_wTitle->setTitleCssClass(QStringLiteral("orv_blue_text"));
}

// The usage event is logged before the signal goes out, because a receiver may close the dialog
// that hosts this panel. The category must have been set by the host by then.
void OrvFinishWidget::onBtnFinishClicked()
{
    GuiUtils::logUsageEvent(m_trackingCategory, QStringLiteral("Finish button clicked"));
    emit btnFinishedClicked();
}

// Saves the choice at every toggle, without waiting for the finish button. Clearing the box again
// writes false, so the last state is the one that stays.
void OrvFinishWidget::onCheckBoxChecked(bool checked)
{
    if (SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager())
        settings->setValue(SettingsGroup::General, SettingsKey::HideDoneDialog, checked);
}
