#pragma once

#include <QFrame>

// Base of every status-state widget (info bar, tray window, dashboard panel, page headers): one
// situation of the client, with the state id and group it stands for. It restyles itself on a
// skin change and retranslates itself on a language change.
class IOrvState : public QFrame
{
    Q_OBJECT
public:
    explicit IOrvState(QWidget* parent);

    // An InfoStateId for the info states.
    virtual int getStateId() const = 0;
    // A StateGroup: 0 backup and restore, 20 drive, 40 notices.
    virtual int getStateGroup() const = 0;
    virtual void retranslateUi() = 0;
    virtual void setCssStyles() = 0;
    // Only states that show a file count use it.
    virtual void setFilesNum(quint64 count);

public slots:
    void onSkinChanged();

protected:
    void changeEvent(QEvent* event) override;
};
