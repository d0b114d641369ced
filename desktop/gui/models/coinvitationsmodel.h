#pragma once

#include <QAbstractListModel>
#include <QString>

#include "records/coinvitationdata.h"

// The pending collaboration invitations, one row each, shared by every invitation panel. Only
// one button state is kept for the whole list: the delegate tells which button it belongs to.
// Accepting or declining only removes the row; nothing is sent anywhere.
class CoInvitationsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role : int {
        // int: 0 normal, 1 pressed, 2 hovered.
        ButtonStateRole = Qt::UserRole + 12,
        // Written only, any value (0 accepted, 1 declined): the row goes.
        AnswerRole = Qt::UserRole + 21,
        // QString: the row's rich text.
        TextRole = Qt::UserRole + 22,
    };

    explicit CoInvitationsModel(QObject* parent = nullptr);

    void retranslate();
    void setModelData(const CoInvitationDataList& data);
    const CoInvitationDataList& invitations() const { return m_invitations; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

private:
    CoInvitationDataList m_invitations;
    QString m_rowTemplate;
    int m_mouseRow = -1;
    int m_buttonState = 0;
};
