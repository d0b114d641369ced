#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "processingunits/restoresearch.h"

class RestoreModel;
class SelectedFilesRestoreModel;

// Ticks or unticks every file of the chosen extensions across a device's whole backup, also in
// folders the tree has not loaded: searches them, puts each into the tree with the wanted state
// and keeps the list of files chosen for restore in step. First the extensions to select, then
// those to deselect; one change at a time. GUI thread only.
class FileExtSelectionChanger : public QObject
{
    Q_OBJECT
public:
    enum State : quint8 { Idle = 0, Selecting = 1, Deselecting = 2 };

    FileExtSelectionChanger(RestoreModel* restoreModel, SelectedFilesRestoreModel* selectedFilesModel,
                            QObject* parent = nullptr);
    ~FileExtSelectionChanger() override;

    void setDeviceId(const QString& deviceId);
    // Ignored while a change runs, and when both lists are empty.
    void changeSelection(const QStringList& extensionsToSelect, const QStringList& extensionsToDeselect);
    State state() const { return m_state; }

signals:
    void started();
    // Once per change: done, or ended by an error.
    void finished();

private slots:
    void onPageProcessed(uint error, bool isLastPage, RestoreSearchPage items);

private:
    // False when the phase has no extensions (or cannot run).
    bool startPhase(State state);
    void finish();

    State m_state = Idle;
    QString m_deviceId;
    QStringList m_toSelect;
    QStringList m_toDeselect;
    QPointer<RestoreModel> m_restoreModel;
    QPointer<SelectedFilesRestoreModel> m_selectedFilesModel;
    quint64 m_searchTicket = 0;
};
