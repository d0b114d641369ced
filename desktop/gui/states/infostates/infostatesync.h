#pragma once

#include "gui/states/infostates/iinfostateinprogress.h"

// The drive synchronises: the number of files left, with a pause button. The value stays empty
// until a count is given.
class InfoStateSync : public IInfoStateInProgress
{
    Q_OBJECT
public:
    explicit InfoStateSync(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    // "1 file", "2 files" as the language's plural rule says; the same count changes nothing.
    void setFilesNum(quint64 count) override;

private:
    void showFilesNum();

    quint64 m_filesNum = 0;
    bool m_hasCount = false;
};
