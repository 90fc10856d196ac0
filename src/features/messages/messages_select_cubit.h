#pragma once

#include "core/shortcuts/select_mode_control.h"
#include "core/state/cubit.h"
#include "features/messages/messages_select_state.h"

#include <optional>

// The app-wide message selection, which is also the list of messages waiting
// to be quoted. It follows the user from one conversation to the next, but
// never into another organization: a switch of the selected organization
// empties it, so quotes of one server are never sent to another.
class MessagesSelectCubit : public Cubit<MessagesSelectState>, public SelectModeControl {
    Q_OBJECT
    Q_PROPERTY(bool isSelectMode READ isSelectMode NOTIFY stateChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY stateChanged)
    // The first waiting message's sender and its text as one plain line,
    // for the composer's banner; "" without one.
    Q_PROPERTY(QString firstSenderName READ firstSenderName NOTIFY stateChanged)
    Q_PROPERTY(QString firstSnippet READ firstSnippet NOTIFY stateChanged)
public:
    explicit MessagesSelectCubit(QObject* parent = nullptr);
    ~MessagesSelectCubit() override;

    // On: selection mode with the list := [selectedMessage] (empty without
    // one). Off: selection mode ends and the list stays.
    void setSelectMode(bool on, std::optional<MessageEntity> selectedMessage);
    Q_INVOKABLE void setSelectMode(bool on) override { setSelectMode(on, std::nullopt); }
    // Removes every entry with the message's id, or appends the message when
    // none has it; selection mode stays on even when the list ends empty.
    void toggleMessageSelection(const MessageEntity& message);
    // Selection mode off, the list := messages.
    void setForwardMessages(QList<MessageEntity> messages);
    // Selection mode off, the list emptied.
    Q_INVOKABLE void clearForwardMessages();
    void clearSelection() override { clearForwardMessages(); }

    bool isSelectMode() const { return state().isSelectMode; }
    int selectedCount() const { return int(state().selectedMessages.size()); }
    QString firstSenderName() const;
    QString firstSnippet() const;
};
