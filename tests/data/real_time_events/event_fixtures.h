/*
 * Supplies raw JSON texts that the reader tests parse into entities. The event constants are whole
 * objects, which a test joins with commas inside an "events" array; kRaw0, kRaw1 and kRaw5 are
 * fragments that turn into valid JSON only when put together. Top-level event ids differ from
 * constant to constant, so a test that expects a certain last id can tell which event supplied it.
 */
#pragma once

// Events shaped as the Zulip API documentation's examples.
namespace {

// The outer id 1 belongs to the event and the inner id 31 to the message. Tests check both, so a
// reader that mixed them up would fail.
const char* const kMessage = R"({"type":"message","id":1,"flags":["read"],"message":{
  "avatar_url":null,"client":"test suite","content":"<p>hello</p>","content_type":"text/html",
  "display_recipient":"Denmark","id":31,"is_me_message":false,"reactions":[],"recipient_id":23,
  "sender_email":"user10@zulip.testserver","sender_full_name":"King Hamlet","sender_id":10,
  "sender_realm_str":"zulip","stream_id":1,"subject":"test","submessages":[],"timestamp":1594825416,
  "topic_links":[],"type":"stream"}})";
// The second recipient has no user_id, and the event must still be read without a report.
const char* const kTyping = R"({"type":"typing","op":"start","id":2,"message_type":"direct",
  "sender":{"user_id":10,"email":"user10@zulip.testserver"},
  "recipients":[{"user_id":8,"email":"user8@zulip.testserver"},{"email":"nobody@x"}]})";
const char* const kPresence = R"({"type":"presence","user_id":10,"email":"user10@zulip.testserver",
  "server_timestamp":1656958539.6287155,"presence":{"website":{"status":"active","timestamp":1656958539}},"id":3})";
// 64.9 must come out as 64: ids are cut, not rounded.
const char* const kFlags = R"({"type":"update_message_flags","op":"add","operation":"add","flag":"starred",
  "messages":[63,64.9],"all":false,"id":4})";
const char* const kReaction = R"({"type":"reaction","op":"add","user_id":10,"user":{"user_id":10,
  "email":"user10@zulip.testserver","full_name":"King Hamlet"},"message_id":32,"emoji_name":"tada",
  "emoji_code":"1f389","reaction_type":"unicode_emoji","id":5})";
// A direct message has no stream_id or topic, so both optional fields stay empty.
const char* const kDelete = R"({"type":"delete_message","message_id":37,"message_ids":[37],
  "message_type":"private","id":6})";
// It names a channel but no new topic, which makes it an edit and not a move.
const char* const kUpdate = R"({"type":"update_message","user_id":10,"edit_timestamp":1594825451,
  "message_id":58,"stream_id":5,"stream_name":"Verona","orig_content":"hello","orig_rendered_content":"<p>hello</p>",
  "content":"new content","rendered_content":"<p>new content</p>","is_me_message":false,
  "message_ids":[58],"flags":["read"],"rendering_only":false,"id":7})";
const char* const kSubscription = R"({"type":"subscription","op":"update","property":"pin_to_top",
  "value":true,"stream_id":11,"id":8})";
const char* const kUserTopic = R"({"id":9,"type":"user_topic","stream_id":1,"topic_name":"test",
  "last_updated":1681727350,"visibility_policy":1})";
const char* const kHeartbeat = R"({"type":"heartbeat","id":10})";
const char* const kRealmUser = R"({"type":"realm_user","op":"update","person":{"user_id":10},"id":11})";
// Carries lists of channels and users where an update has a single stream_id with property and
// value.
const char* const kPeerAdd = R"({"type":"subscription","op":"peer_add","stream_ids":[9],"user_ids":[12],"id":12})";
// The other operations, as the API documentation shows them.
const char* const kSubscriptionAdd = R"({"id":20,"op":"add","type":"subscription","subscriptions":[{
  "audible_notifications":null,"color":"#76ce90","creator_id":null,"description":"","desktop_notifications":null,
  "email_notifications":null,"first_message_id":null,"folder_id":1,"history_public_to_subscribers":true,
  "in_home_view":true,"invite_only":false,"is_announcement_only":false,"is_archived":false,"is_muted":false,
  "is_web_public":false,"message_retention_days":null,"name":"test","pin_to_top":false,"push_notifications":null,
  "rendered_description":"","stream_id":9,"stream_post_policy":1,"stream_weekly_traffic":null,"subscribers":[10],
  "wildcard_mentions_notify":null}]})";
const char* const kSubscriptionRemove =
    R"({"id":21,"op":"remove","subscriptions":[{"name":"test","stream_id":9}],"type":"subscription"})";
const char* const kPeerRemove = R"({"id":22,"op":"peer_remove","stream_ids":[9],"type":"subscription","user_ids":[12]})";

// %1 takes the events array and %2 any extra keys. The closing brace follows directly, so each
// inserted part is either empty or starts with its own comma.
const char* const kRaw0 = R"({"result":"success","msg":"","queue_id":"q1"%1%2})";
const char* const kRaw1 = R"(,"events":[)";
const char* const kRaw2 = R"({"type":"update_message_flags","op":"add","flag":"mentioned","messages":[1],"all":false,"id":13})";
const char* const kRaw3 = R"({"type":"subscription","op":"update","property":"is_muted","value":null,"id":14})";
// A move to another topic: no content keys.
const char* const kRaw4 = R"({"type":"update_message","user_id":10,"rendering_only":false,"message_id":1,"message_ids":[1,2],
  "flags":[],"edit_timestamp":1594825451,"stream_id":5,"stream_name":"Verona","propagate_mode":"change_later",
  "orig_subject":"old","subject":"new","topic_links":[],"id":15})";
// Content without rendered_content makes the event unreadable.
const char* const kRaw10 = R"({"type":"update_message","message_id":1,"content":"x","id":16})";
const char* const kRaw5 = R"(,"events":null)";
// Has no "result", so the whole reply must be refused.
const char* const kRaw6 = R"({"msg":"","events":[]})";
// A whole number written as -1.0 must read as -1.
const char* const kRaw7 = R"({"queue_id":"a","msg":"","result":"success","last_event_id":-1.0})";
// 60.7 is expected to become 60.
const char* const kRaw8 = R"({"queue_id":"a","msg":"","result":"success","last_event_id":4,"realm_jitsi_server_url":"https://meet",
                "max_stream_name_length":60.7,"max_stream_description_length":1024,
                "user_topics":[{"stream_id":1,"topic_name":"t","visibility_policy":3,"last_updated":1}]})";
// Lacks queue_id, without which a registration cannot be read.
const char* const kRaw9 = R"({"msg":"","result":"success","last_event_id":1})";
} // namespace
