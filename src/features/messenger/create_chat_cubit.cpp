/*
 * Runs a channel creation and reports it in two ways: the state goes from pending to initial or to
 * a failure, and the task yields the new channel's id or nothing. Exceptions end here, so a caller
 * tells failure by the empty result and finds the reason in the state.
 */
#include "features/messenger/create_chat_cubit.h"

#include "core/utils/debug_inspection.h"
#include "domain/channels/usecases/create_channel_use_case.h"
#include "domain/common/entities/server_exception_entity.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"

#include <QPointer>

namespace {

const QString channelExistsCode = QStringLiteral("CHANNEL_ALREADY_EXISTS");

// Looked up at each call, so the text follows the language current at that moment.
QString sharedErrorText()
{
    return LocaleSettings::instance().currentTranslations()->text(QStringLiteral("error"));
}

} // namespace

CreateChatCubit::CreateChatCubit(std::shared_ptr<CreateChannelUseCase> createChannel, QObject* parent)
    : Cubit(CreateChatState::initial(), parent), m_createChannel(std::move(createChannel))
{
}

CreateChatCubit::~CreateChatCubit() = default;

QString CreateChatCubit::errorMessage() const
{
    return state().kind == CreateChatState::Kind::error ? state().message : QString();
}

QCoro::Task<std::optional<qint64>> CreateChatCubit::createChannel(bool announce, std::optional<QString> description,
                                                                  bool inviteOnly, QString name,
                                                                  QList<qint64> subscribers)
{
    setState(CreateChatState::pending());
    // The cubit may be destroyed while the request runs. The state is then left alone, but the
    // caller still gets the result.
    QPointer<CreateChatCubit> self(this);
    const std::shared_ptr<CreateChannelUseCase> useCase = m_createChannel;
    CreateChannelRequestEntity request{std::move(name), std::move(description), std::move(subscribers), announce,
                                       inviteOnly};
    // Set by both catch blocks; success returns before it is read, so the dereference at the end
    // finds a value.
    std::optional<CreateChatState> failed;
    try {
        const CreateChannelResponseEntity reply = co_await useCase->call(std::move(request));
        if (self)
            self->setState(CreateChatState::initial());
        co_return std::optional<qint64>(reply.id);
    } catch (const ServerExceptionEntity& refusal) {
        // A taken name gets its own state; other refusals carry the server's message.
        failed = refusal.code == channelExistsCode ? CreateChatState::alreadyExistError()
                                                   : CreateChatState::error(refusal.msg);
    } catch (...) {
        DebugInspection::report(QStringLiteral("CreateChatCubit.createChannel"), std::current_exception());
        failed = CreateChatState::error(sharedErrorText());
    }
    if (self)
        self->setState(*failed);
    co_return std::optional<qint64>();
}
