#pragma once

#include "core/utils/json_reader.h"
#include "domain/channels/entities/user_topic_entity.h"

#include <QJsonArray>
#include <QList>

// One topic's visibility for the signed-in user, from the "user_topics" list
// of the event queue's registration reply.
struct UserTopicDto {
    qint64 streamId = 0;
    QString topicName;
    TopicVisibilityPolicy visibilityPolicy = TopicVisibilityPolicy::none;

    // Strict: a missing "visibility_policy" or one outside 0-3 raises ArgumentError.
    static UserTopicDto fromJson(const JsonReader& reader);
    static UserTopicDto fromJson(const QJsonObject& json) { return fromJson(JsonReader(json)); }
    // The registration reply's list. An unknown "visibility_policy" is read as
    // none for that topic and reported to the debug hook, so one odd entry
    // does not fail the whole registration; other faults still fail.
    static QList<UserTopicDto> listFromRegistration(const QJsonArray& array);

    UserTopicEntity toEntity() const { return UserTopicEntity{streamId, topicName, visibilityPolicy}; }
};

// A topic visibility change as the REST client takes it.
struct UpdateTopicMutingRequestDto {
    qint64 streamId = 0;
    QString topicName;
    TopicVisibilityPolicy visibilityPolicy = TopicVisibilityPolicy::none;
};
