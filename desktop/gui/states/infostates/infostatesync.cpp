/*
 * Presents a running sync as a Drive row and formats the file count it is given.
 */
#include "gui/states/infostates/infostatesync.h"

#include <QLabel>

#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "states/stateids.h"

InfoStateSync::InfoStateSync(QWidget* parent) : IInfoStateInProgress(parent)
{
    setIcon(QStringLiteral(":/infostates/sync_15_15.svg"));
    InfoStateSync::retranslateUi();
    IInfoStateInProgress::setCssStyles();
}

int InfoStateSync::getStateId() const
{
    return InfoStateId::Sync;
}

int InfoStateSync::getStateGroup() const
{
    return StateGroup::Drive;
}

void InfoStateSync::retranslateUi()
{
    m_lblTitle->setText(tr("Syncronizing..."));
    // The count's wording depends on the language, so it is rebuilt too; before the first count
    // this does nothing.
    showFilesNum();
}

void InfoStateSync::setFilesNum(quint64 count)
{
    // m_filesNum starts at 0, so without m_hasCount a first count of 0 would look unchanged and
    // never be shown.
    if (m_hasCount && count == m_filesNum)
        return;
    m_filesNum = count;
    m_hasCount = true;
    showFilesNum();
}

void InfoStateSync::showFilesNum()
{
    if (!m_hasCount)
        return;
    const QString text = tr("%L1 {/%L1/files|file/}");
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    m_lblValue->setText(language ? language->parsePluralStr(text, uint(m_filesNum)) : QString::number(m_filesNum));
}
