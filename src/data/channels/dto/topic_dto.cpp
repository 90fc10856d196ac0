/*
 * Parses the topic list reply, writes it back as ordered JSON and turns single topics into
 * entities. After the envelope is read, each element of "topics" passes through
 * TopicDto::fromJson; on output, msg and result are written ahead of the list.
 */
#include "data/channels/dto/topic_dto.h"

#include "core/utils/server_text.h"
#include "data/messages/dto/wire_number.h"

TopicDto TopicDto::fromJson(const JsonReader& reader)
{
    TopicDto dto;
    dto.maxId = WireNumber::require(reader, QStringLiteral("max_id"));
    dto.name = server_text::topic(reader.requireString(QStringLiteral("name")));
    return dto;
}

OrderedJson TopicDto::toJson() const
{
    return OrderedJson::object({{QStringLiteral("max_id"), maxId}, {QStringLiteral("name"), name}});
}

TopicEntity TopicDto::toEntity() const
{
    // The wire gives only "max_id" and a name, so newTopic supplies the remaining fields and maxId
    // is set afterwards.
    TopicEntity topic = TopicEntity::newTopic(name);
    topic.maxId = maxId;
    return topic;
}

TopicsResponseDto TopicsResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    TopicsResponseDto dto;
    dto.readEnvelopeInto(reader);
    dto.topics = reader.requireObjectList<TopicDto>(QStringLiteral("topics"),
                                                    [](const JsonReader& element) { return TopicDto::fromJson(element); });
    return dto;
}

OrderedJson TopicsResponseDto::toJson() const
{
    OrderedJson list = OrderedJson::array();
    for (const TopicDto& topic : topics)
        list.append(topic.toJson());
    return OrderedJson::object(
        {{QStringLiteral("msg"), msg}, {QStringLiteral("result"), result}, {QStringLiteral("topics"), list}});
}
