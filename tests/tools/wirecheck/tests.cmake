# Runs wirecheck on saved replies: each case gives the kind, the fixture, the
# exit code expected and a text its output must contain.
set(_wirecheck_fixtures ${CMAKE_CURRENT_LIST_DIR}/fixtures)
set(_wirecheck_cases
    "messages_good|messages|messages_good.json|0|\"found_oldest\": false"
    "messages_missing_key|messages|messages_missing_key.json|1|Missing required key \"found_oldest\" (expected a boolean)"
    "message_good|message|message_good.json|0|\"subject\": \"Verona3\""
    "message_missing_key|message|message_missing_key.json|1|Missing required key \"message.sender_id\" (expected a number)"
    "send_good|send|send_good.json|0|\"result\": \"success\""
    "send_missing_key|send|send_missing_key.json|1|Missing required key \"result\" (expected a string)"
    "events_good|events|events_good.json|0|message 1 read"
    "events_unknown_type|events|events_good.json|0|zzz_unknown_kind 2 skipped: not an event type the client handles"
    "events_one_bad|events|events_one_bad.json|0|update_message_flags 3 skipped: WireFormatError: Missing required key \"messages\" (expected an array)"
    "events_one_bad_others_read|events|events_one_bad.json|0|message 1 read"
    "events_missing_key|events|events_missing_key.json|1|Missing required key \"result\" (expected a string)"
    "register_good|register|register_good.json|0|\"visibility_policy\": \"followed\""
    "register_missing_key|register|register_missing_key.json|1|Missing required key \"queue_id\" (expected a string)"
    "users_good|users|users_good.json|0|\"full_name\": \"aaron\""
    "users_missing_key|users|users_missing_key.json|1|Missing required key \"members\" (expected an array)"
    "user_good|user|user_good.json|0|\"user_id\": 7"
    "user_missing_key|user|user_missing_key.json|1|Missing required key \"user.full_name\" (expected a string)"
    "own_user_good|own-user|own_user_good.json|0|\"full_name\": \"Iago\""
    "own_user_missing_key|own-user|own_user_missing_key.json|1|Missing required key \"email\" (expected a string)"
    "presence_good|presence|presence_good.json|0|\"status\": \"idle\""
    "presence_missing_key|presence|presence_missing_key.json|1|Missing required key \"presence.aggregated.timestamp\" (expected a number)"
    "realm_presence_good|realm-presence|realm_presence_good.json|0|\"zoe@zulip.com\": {"
    "realm_presence_missing_key|realm-presence|realm_presence_missing_key.json|1|Missing required key \"server_timestamp\" (expected a number)"
    "subscriptions_good|subscriptions|subscriptions_good.json|0|\"name\": \"Scotland\""
    "subscriptions_missing_key|subscriptions|subscriptions_missing_key.json|1|Missing required key \"subscriptions[1].color\" (expected a string)"
    "stream_good|stream|stream_good.json|0|\"subscriber_count\": 12"
    "stream_missing_key|stream|stream_missing_key.json|1|Missing required key \"stream.subscriber_count\" (expected a number)"
    "members_good|members|members_good.json|0|26,"
    "members_missing_key|members|members_missing_key.json|1|Missing required key \"subscribers\" (expected an array)"
    "topics_good|topics|topics_good.json|0|\"name\": \"Denmark1\""
    "topics_missing_key|topics|topics_missing_key.json|1|Missing required key \"topics[1].max_id\" (expected a number)"
    "drafts_good|drafts|drafts_good.json|0|\"content\": \"See you at lunch\""
    "drafts_missing_key|drafts|drafts_missing_key.json|1|Missing required key \"drafts[0].content\" (expected a string)"
    "drafts_created_good|drafts-created|drafts_created_good.json|0|31,"
    "drafts_created_missing_key|drafts-created|drafts_created_missing_key.json|1|Missing required key \"ids\" (expected an array)"
    "attachments_good|attachments|attachments_good.json|0|\"path_id\": \"2/ce/DfOkzwdg_IwlrN3myw3KGtiJ/166050.jpg\""
    "attachments_bad_type|attachments|attachments_bad_type.json|1|Key \"attachments[0].size\" holds a string, expected"
    "upload_good|upload|upload_good.json|0|\"filename\": \"zulip.txt\""
    "upload_missing_key|upload|upload_missing_key.json|1|Missing required key \"filename\" (expected a string)"
    "folders_good|folders|folders_good.json|0|\"system_type\": \"created\""
    "folder_good|folders|folder_good.json|0|\"title\": \"Work\""
    "folders_missing_key|folders|folders_missing_key.json|1|Missing required key \"[1].title\" (expected a string)"
    "folder_items_good|folder-items|folder_items_good.json|0|\"pinned_at\": \"2024-05-03T08:00:00Z\""
    "folder_items_missing_key|folder-items|folder_items_missing_key.json|1|Missing required key \"[0].chat_id\""
    "services_good|services|services_good.json|0|\"service_url\": \"https://calendar.example.org/\""
    "services_missing_key|services|services_missing_key.json|1|Missing required key \"[1].service_url\" (expected a string)"
    "server_settings_good|server-settings|server_settings_good.json|0|\"display_icon\": \"/static/images/authentication_backends/github-icon.png\""
    "server_settings_missing_key|server-settings|server_settings_missing_key.json|1|Missing required key \"realm_icon\" (expected a string)"
    "server_settings_method_missing_key|server-settings|server_settings_method_missing_key.json|1|Missing required key \"external_authentication_methods[1].signup_url\" (expected a string)"
    "fetch_api_key_good|fetch-api-key|fetch_api_key_good.json|0|\"api_key\": \"***\""
    "fetch_api_key_missing_key|fetch-api-key|fetch_api_key_missing_key.json|1|Missing required key \"api_key\" (expected a string)"
    "error_good|error|error_good.json|0|\"code\": \"INVALID_API_KEY\""
    "error_missing_key|error|error_missing_key.json|1|Missing required key \"msg\" (expected a string)"
    "version_index_good|version-index|version_index_good.json|0|\"win\": null"
    "version_index_digest|version-index|version_index_good.json|0|\"index_sha256\": \"337ed4d2bb95cc9418074ced758b123c729af016aa086cb3e877504e3d3168cb\""
    "version_index_missing_key|version-index|version_index_missing_key.json|1|Missing required key \"versions.stable[0].linux\" (expected an object)"
    "object_kind_given_array|stream|services_good.json|1|is not a JSON object"
    "unknown_kind|bogus|error_good.json|2|unknown kind \"bogus\""
    "missing_file|error|no_such_file.json|2|cannot read"
    "not_json|error|../tests.cmake|2|is not JSON"
    "no_arguments|||2|expected KIND FILE"
)
# The help lists every kind on a line of its own.
foreach(_kind IN ITEMS messages message send events register users user own-user presence realm-presence
                       subscriptions stream members topics drafts drafts-created attachments upload folders
                       folder-items services server-settings fetch-api-key error version-index)
    list(APPEND _wirecheck_cases "help_${_kind}|--help||0|  ${_kind} ")
endforeach()
set(_wirecheck_script [=[out=$("$0" $1 2>&1); rc=$?; printf '%s\n' "$out"; [ "$rc" -eq "$2" ] && printf '%s' "$out" | grep -qF -- "$3"]=])
foreach(_case IN LISTS _wirecheck_cases)
    string(REPLACE "|" ";" _parts "${_case}")
    list(GET _parts 0 _name)
    list(GET _parts 1 _kind)
    list(GET _parts 2 _file)
    list(GET _parts 3 _code)
    list(GET _parts 4 _expect)
    set(_args "${_kind}")
    if(_file)
        string(APPEND _args " ${_wirecheck_fixtures}/${_file}")
    endif()
    add_test(NAME tst_wirecheck_${_name}
             COMMAND sh -c "${_wirecheck_script}" $<TARGET_FILE:wirecheck> "${_args}" "${_code}" "${_expect}")
    set_tests_properties(tst_wirecheck_${_name} PROPERTIES LABELS wirecheck)
endforeach()

# Event ids at and beyond the 64-bit range: the ones that fit are read and set
# the last id, the others are skipped by name (and never converted).
add_test(NAME tst_wirecheck_events_ids_out_of_range
         COMMAND sh -c [=[out=$("$0" events "$1" 2>&1) && printf '%s\n' "$out" && printf '%s' "$out" | grep -qF "heartbeat 1e+308 skipped: WireFormatError: Key \"id\" holds a number, expected an integer" && printf '%s' "$out" | grep -qxF "last id: 9223372036854775807"]=]
                 $<TARGET_FILE:wirecheck> ${_wirecheck_fixtures}/events_ids_out_of_range.json)
set_tests_properties(tst_wirecheck_events_ids_out_of_range PROPERTIES LABELS "wirecheck;reliability")
