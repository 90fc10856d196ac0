#pragma once

// The real program on a demo devserver of its own, signed in to the demo
// organization up to "/messenger", for screen tests whose cases share one
// sign-in: the look and the window width they set, the way back to
// "/messenger" between cases, and the conversations they open.

#include "app/e2e_harness.h"
#include "domain/chats/entities/chat_entity.h"

#include <functional>
#include <memory>
#include <optional>

class ChatListModel;
class MessengerCubit;

namespace e2e {

class SignedInAppFixture {
public:
    // Runs once the server and the program's harness exist, before the
    // program starts: to seed the server or replace more dependencies.
    using BeforeStart = std::function<void(DemoServer&, Harness&)>;

    ~SignedInAppFixture();

    // Verifies: the caller checks QTest::currentTestFailed() after it.
    void start(const BeforeStart& beforeStart = {});
    // Closes the program before its server; the language back to its default.
    void stop();

    Harness* harness() const { return m_harness.get(); }
    DemoServer& server() const { return *m_server; }
    DevServer& dev() const { return *m_server->server; }
    MessengerCubit* messenger() const;

    // The looks a case runs in, as `russian` and `dark` columns: English
    // light and Russian dark.
    static void addLookRows();
    // "en_light", "ru_dark" and so on, for screenshot names.
    static QString lookName(bool russian, bool dark);
    void setLook(bool russian, bool dark) const;
    // The window `width` wide (800 high), once it has taken the size.
    void resize(int width) const;
    // Pops the pushed routes back to "/messenger" and restores the wide window.
    void backToMessenger() const;

    std::optional<ChatEntity> directChatWith(qint64 userId) const;
    std::optional<ChatEntity> channelChat(const QString& name) const;
    // The list row of the chat titled `title`, or -1.
    static int chatRow(const ChatListModel& model, const QString& title);
    // The narrow layout's own route to a direct chat.
    void pushDirectChat(const ChatEntity& direct) const;
    // The bubble of the lowest message row on screen, or nullptr.
    QQuickItem* lowestBubble() const;
    // The newest message the server holds, or nullptr.
    const devserver::ChatMessage* lastMessage() const;

private:
    std::unique_ptr<Profile> m_profile;
    std::unique_ptr<DemoServer> m_server;
    std::unique_ptr<Harness> m_harness;
};

} // namespace e2e
