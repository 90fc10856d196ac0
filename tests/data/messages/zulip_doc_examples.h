#pragma once

// Reply examples copied from the Zulip REST API documentation.

// GET /messages
inline constexpr char docGetMessagesReply[] = R"json({
    "anchor": 21,
    "found_anchor": true,
    "found_newest": true,
    "found_oldest": false,
    "history_limited": false,
    "messages": [
        {
            "avatar_url": "https://secure.gravatar.com/avatar/6d8cad0fd00256e7b40691d27ddfd466?d=identicon&version=1",
            "client": "populate_db",
            "content": "<p>Security experts agree that relational algorithms are an interesting new topic in the field of networking, and scholars concur.</p>",
            "content_type": "text/html",
            "display_recipient": [
                {"email": "hamlet@zulip.com", "full_name": "King Hamlet", "id": 4, "is_mirror_dummy": false},
                {"email": "iago@zulip.com", "full_name": "Iago", "id": 5, "is_mirror_dummy": false},
                {"email": "prospero@zulip.com", "full_name": "Prospero from The Tempest", "id": 8, "is_mirror_dummy": false}
            ],
            "flags": ["read"],
            "id": 16,
            "is_me_message": false,
            "reactions": [],
            "recipient_id": 27,
            "sender_email": "hamlet@zulip.com",
            "sender_full_name": "King Hamlet",
            "sender_id": 4,
            "sender_realm_str": "zulip",
            "subject": "",
            "submessages": [],
            "timestamp": 1527921326,
            "topic_links": [],
            "type": "private"
        },
        {
            "avatar_url": "https://secure.gravatar.com/avatar/6d8cad0fd00256e7b40691d27ddfd466?d=identicon&version=1",
            "client": "populate_db",
            "content": "<p>Wait, is this from the frontend js code or backend python code</p>",
            "content_type": "text/html",
            "display_recipient": "Verona",
            "flags": ["read"],
            "id": 21,
            "is_me_message": false,
            "reactions": [],
            "recipient_id": 20,
            "sender_email": "hamlet@zulip.com",
            "sender_full_name": "King Hamlet",
            "sender_id": 4,
            "sender_realm_str": "zulip",
            "stream_id": 5,
            "subject": "Verona3",
            "submessages": [],
            "timestamp": 1527939746,
            "topic_links": [],
            "type": "stream"
        }
    ],
    "msg": "",
    "result": "success"
})json";

// GET /users
inline constexpr char docGetUsersReply[] = R"json({
    "members": [
        {
            "avatar_url": "https://secure.gravatar.com/avatar/818c212b9f8830dfef491b3f7da99a14?d=identicon&version=1",
            "avatar_version": 1,
            "bot_owner_id": null,
            "bot_type": null,
            "date_joined": "2019-10-20T07:50:53.728864+00:00",
            "delivery_email": null,
            "email": "AARON@zulip.com",
            "full_name": "aaron",
            "is_active": true,
            "is_admin": false,
            "is_billing_admin": false,
            "is_bot": false,
            "is_guest": false,
            "is_owner": false,
            "profile_data": {},
            "role": 400,
            "timezone": "",
            "user_id": 7
        },
        {
            "avatar_url": "https://secure.gravatar.com/avatar/77c3871a68c8d70356156029fd0a4999?d=identicon&version=1",
            "avatar_version": 1,
            "bot_owner_id": null,
            "bot_type": null,
            "date_joined": "2019-10-20T07:50:53.729659+00:00",
            "delivery_email": null,
            "email": "cordelia@zulip.com",
            "full_name": "Cordelia, Lear's daughter",
            "is_active": true,
            "is_admin": false,
            "is_billing_admin": false,
            "is_bot": false,
            "is_guest": false,
            "is_owner": false,
            "profile_data": {
                "1": {"rendered_value": null, "value": "Programmer"},
                "2": {"rendered_value": null, "value": "Kinky Boots"},
                "3": {"rendered_value": "<p>I am a <strong>cordelia</strong></p>", "value": "I am a **cordelia**"}
            },
            "role": 400,
            "timezone": "",
            "user_id": 3
        }
    ],
    "msg": "",
    "result": "success"
})json";

// GET /users/me
inline constexpr char docGetOwnUserReply[] = R"json({
    "avatar_url": "https://secure.gravatar.com/avatar/af4f06322c177ef4e1e9b2c424986b54?d=identicon&version=1",
    "avatar_version": 1,
    "date_joined": "2019-10-20T07:50:53.728864+00:00",
    "delivery_email": "iago@zulip.com",
    "email": "iago@zulip.com",
    "full_name": "Iago",
    "is_active": true,
    "is_admin": true,
    "is_billing_admin": false,
    "is_bot": false,
    "is_guest": false,
    "is_owner": false,
    "max_message_id": 30,
    "msg": "",
    "profile_data": {
        "1": {"rendered_value": null, "value": "Programmer"}
    },
    "result": "success",
    "role": 200,
    "timezone": "",
    "user_id": 5
})json";
