#include "features/chat/chat_cubit.h"

#include "core/config/app_constants.h"
#include "core/errors/state_error.h"
#include "core/utils/debug_inspection.h"
#include "domain/messages/entities/messages_request_entity.h"
#include "domain/messages/entities/messages_response_entity.h"
#include "domain/messages/entities/send_message_request_entity.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/messages/usecases/send_message_use_case.h"
#include "domain/users/entities/users_request_entity.h"
#include "domain/users/usecases/get_user_by_id_use_case.h"
#include "domain/users/usecases/get_user_presence_use_case.h"
#include "domain/users/usecases/get_users_use_case.h"
#include "features/chat/chat_status_line.h"
#include "features/chat/message_merging.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "services/real_time/multi_polling_service.h"

#include <QPointer>
#include <algorithm>
#include <utility>

namespace {

const QString kWhere = QStringLiteral("ChatCubit");

QList<qint64> sorted(QList<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

ChatCubit::ChatCubit(ChatCubitDependencies dependencies, ConversationTimings timings, QObject* parent)
    : Cubit<ChatState>(ChatState{}, parent),
      m_deps(std::move(dependencies)),
      m_core(ConversationCoreDependencies{m_deps.polling, m_deps.getMessages, m_deps.sendMessage, m_deps.updateMessage,
                                          m_deps.updateMessagesFlags, m_deps.uploadFile, m_deps.getUsers,
                                          m_deps.writersFor},
             kind(), stateAccess(), this, timings)
{
    MultiPollingService* hub = m_deps.polling.get();
    track(connect(hub, &MultiPollingService::typingEvent, this, &ChatCubit::onTypingEvents));
    for (const QMetaObject::Connection& connection : m_core.followEvents())
        track(connection);
    track(connect(&AppConstants::notifier(), &AppConstants::selectedOrganizationIdChanged, this,
                  &ChatCubit::onOrganizationChanged));
}

ChatCubit::~ChatCubit() = default;

ConversationKind ChatCubit::kind()
{
    ConversationKind kind;
    kind.where = kWhere;
    kind.isOpen = [this] { return state().memberIds.has_value(); };
    kind.narrow = [this] { return narrow(); };
    kind.belongsHere = [this](const MessageEntity& message) { return belongsHere(message); };
    kind.showsSend = [this](const SendMessageRequestEntity& request) { return showsSend(request); };
    kind.mentionMembers = [this] { return getChannelMembers(state()).toList(); };
    return kind;
}

ConversationStateAccess ChatCubit::stateAccess()
{
    return ConversationStateAccess{
        [this]() -> const ChatCommonState& { return state(); },
        [this](const std::function<void(ChatCommonState&)>& change) {
            ChatState next = state();
            change(next);
            setState(std::move(next));
        },
    };
}

OrderedIdSet ChatCubit::getChannelMembers(const ChatState& state)
{
    return state.memberIds.value_or(OrderedIdSet());
}

QList<MessageNarrowEntity> ChatCubit::narrow() const
{
    if (!state().memberIds)
        throw StateError(QStringLiteral("No conversation is open"));
    return {MessageNarrowEntity{NarrowOperator::dm, state().memberIds->toList()}};
}

QCoro::Task<void> ChatCubit::getInitialData(qint64 myUserId, std::optional<qint64> unreadCount, QList<qint64> userIds)
{
    const quint64 generation = nextGeneration();
    m_core.openInCurrentOrganization();
    // Nothing of the conversation shown before stays on screen.
    ChatState next = state();
    next.memberIds = OrderedIdSet::fromList(userIds);
    next.messages.clear();
    next.userEntity.reset();
    next.groupUsers.reset();
    next.typingId.reset();
    next.lastMessageId.reset();
    next.isAllMessagesLoaded = false;
    next.isLoadingMore = false;
    setState(std::move(next));
    m_core.refreshOutbox();

    m_core.forgetOpenFailure();
    QPointer<ChatCubit> self(this);
    co_await loadUsers(generation, myUserId, userIds);
    if (!self || !m_core.isCurrent(generation))
        co_return;
    co_await loadFirstPage(generation, myUserId, unreadCount);
    if (self)
        m_core.throwOpenFailure(generation);
}

QCoro::Task<void> ChatCubit::loadUsers(quint64 generation, qint64 myUserId, QList<qint64> userIds)
{
    QPointer<ChatCubit> self(this);
    const auto stale = [&] { return !self || !m_core.isCurrent(generation); };
    auto getUserById = m_deps.getUserById;
    try {
        const auto partner = std::find_if(userIds.cbegin(), userIds.cend(), [&](qint64 id) { return id != myUserId; });
        if (userIds.size() == 2 && partner != userIds.cend()) {
            const qint64 partnerId = *partner;
            const UserEntity user = co_await getUserById->call(partnerId);
            if (stale())
                co_return;
            DmUserEntity dmUser = user.toDmUser();
            if (!user.isBot) {
                // A server has no presence for a user who has never been
                // online and answers 400: the partner still shows, without one.
                std::optional<UserPresenceResponseEntity> presence;
                try {
                    auto getPresence = m_deps.getUserPresence;
                    presence = co_await getPresence->call(partnerId);
                } catch (...) {
                    DebugInspection::report(kWhere, std::current_exception());
                }
                if (stale())
                    co_return;
                if (presence && presence->presence.aggregated)
                    dmUser = dmUser.copyWith(presence->presence.aggregated->status,
                                             presence->presence.aggregated->timestamp);
            }
            ChatState next = state();
            next.userEntity = dmUser;
            setState(std::move(next));
        } else if (userIds.size() == 1 && userIds.constFirst() == myUserId) {
            const UserEntity user = co_await getUserById->call(myUserId);
            if (stale())
                co_return;
            ChatState next = state();
            next.userEntity = user.toDmUser();
            setState(std::move(next));
        } else {
            QList<qint64> ids = userIds;
            ids.append(myUserId);
            auto getUsers = m_deps.getUsers;
            const QList<UserEntity> users = co_await getUsers->call(UsersRequestEntity{ids});
            if (stale())
                co_return;
            QList<DmUserEntity> group;
            for (const UserEntity& user : users)
                group.append(user.toDmUser());
            ChatState next = state();
            next.groupUsers = group;
            setState(std::move(next));
        }
    } catch (...) {
        if (self)
            m_core.noteOpenFailure(generation);
    }
}

QCoro::Task<void> ChatCubit::getMessages(qint64 myUserId, std::optional<qint64> unreadCount)
{
    const quint64 generation = this->generation();
    m_core.forgetOpenFailure();
    QPointer<ChatCubit> self(this);
    co_await loadFirstPage(generation, myUserId, unreadCount);
    if (self)
        m_core.throwOpenFailure(generation);
}

QCoro::Task<void> ChatCubit::loadFirstPage(quint64 generation, qint64 myUserId, std::optional<qint64> unreadCount)
{
    QPointer<ChatCubit> self(this);
    try {
        ChatState withOwnId = state();
        withOwnId.myUserId = myUserId;
        setState(std::move(withOwnId));
        if (!state().memberIds)
            throw StateError(QStringLiteral("No conversation is open"));
        auto getMessages = m_deps.getMessages;
        const MessagesResponseEntity reply = co_await getMessages->call(ConversationCore::pageRequest(
            MessageAnchor::newest(), narrow(), message_merging::firstPageSize(unreadCount, 5), true));
        if (!self || !m_core.isCurrent(generation))
            co_return;
        ChatState next = state();
        ConversationCore::applyFirstPage(next, reply);
        setState(std::move(next));
    } catch (...) {
        if (self)
            m_core.noteOpenFailure(generation);
    }
}

QCoro::Task<void> ChatCubit::sendMessage(QString text)
{
    if (!state().memberIds) {
        DebugInspection::report(kWhere, std::make_exception_ptr(StateError(QStringLiteral("No conversation is open"))));
        co_return;
    }
    SendMessageRequestEntity place;
    place.type = SendMessageType::direct;
    place.to = state().memberIds->toList();
    co_await m_core.sendText(std::move(place), std::move(text));
}

void ChatCubit::onTypingEvents(const TypingEventPtr& event)
{
    if (!ConversationCore::isSelectedOrganization(event->organizationId))
        return;
    const std::optional<OrderedIdSet>& members = state().memberIds;
    ChatState next = state();
    if (event->op == TypingEventOp::start && members && members->contains(event->sender.userId))
        next.typingId = event->sender.userId;
    else
        next.typingId.reset();
    setState(std::move(next));
}

// A direct message belongs here when its recipients are the members.
bool ChatCubit::belongsHere(const MessageEntity& message) const
{
    if (!message.displayRecipient.isDirect() || !state().memberIds)
        return false;
    QList<qint64> recipients;
    for (const RecipientEntity& recipient : message.displayRecipient.recipients())
        recipients.append(recipient.userId);
    return sorted(recipients) == sorted(state().memberIds->toList());
}

bool ChatCubit::showsSend(const SendMessageRequestEntity& request) const
{
    return request.type == SendMessageType::direct && state().memberIds
        && sorted(request.to) == sorted(state().memberIds->toList());
}

void ChatCubit::onOrganizationChanged()
{
    // Replies still on their way belong to the organization left behind.
    nextGeneration();
    ChatState next = state();
    next.isLoadingMore = false;
    setState(std::move(next));
    m_core.onOrganizationChanged();
}

void ChatCubit::onClose()
{
    m_core.flushReadMarks();
}

QString ChatCubit::groupNames() const
{
    QStringList names;
    for (const DmUserEntity& user : state().groupUsers.value_or(QList<DmUserEntity>()))
        names.append(user.fullName);
    return names.join(QStringLiteral(", "));
}

QString ChatCubit::statusLine(const ChatPartnerValue& partner, int groupCount, const QString& languageCode,
                              double nowMs) const
{
    const LocaleSettings& locales = LocaleSettings::instance();
    const auto locale = appLocaleFromLanguageCode(languageCode);
    std::shared_ptr<const Translations> texts = locale ? locales.translations(*locale) : nullptr;
    if (!texts)
        texts = locales.currentTranslations();
    return chatStatusLine(*texts, partner, groupCount < 0 ? std::nullopt : std::optional<int>(groupCount),
                          QDateTime::fromMSecsSinceEpoch(qint64(nowMs)));
}
