#pragma once

#include "core/config/organization_ref.h"

#include <functional>
#include <memory>

class GetMessagesUseCase;
class SendMessageUseCase;
class UpdateMessageUseCase;
class UpdateMessagesFlagsUseCase;
class UploadFileUseCase;

// What a conversation writes with: sends, edits, read marks and uploads.
struct ConversationWriters {
    std::shared_ptr<SendMessageUseCase> sendMessage;
    std::shared_ptr<UpdateMessageUseCase> updateMessage;
    std::shared_ptr<UpdateMessagesFlagsUseCase> updateMessagesFlags;
    std::shared_ptr<UploadFileUseCase> uploadFile;
    // Reads what a send left unanswered did.
    std::shared_ptr<GetMessagesUseCase> getMessages;
};

// The writers whose requests go to that organization, whichever is current.
using ConversationWritersFor = std::function<ConversationWriters(const OrganizationRef&)>;
