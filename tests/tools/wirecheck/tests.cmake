# Runs wirecheck on saved replies: each case gives the kind, the fixture, the
# exit code expected and a text its output must contain.
set(_wirecheck_fixtures ${CMAKE_CURRENT_LIST_DIR}/fixtures)
set(_wirecheck_cases
    "messages_good|messages|messages_good.json|0|\"found_oldest\": false"
    "messages_missing_key|messages|messages_missing_key.json|1|Missing required key \"found_oldest\" (expected a boolean)"
    "message_good|message|message_good.json|0|\"subject\": \"Verona3\""
    "message_missing_key|message|message_missing_key.json|1|Missing required key \"message.sender_id\" (expected a number)"
    "users_good|users|users_good.json|0|\"full_name\": \"aaron\""
    "users_missing_key|users|users_missing_key.json|1|Missing required key \"members\" (expected an array)"
    "user_good|user|user_good.json|0|\"user_id\": 7"
    "own_user_good|own-user|own_user_good.json|0|\"full_name\": \"Iago\""
    "own_user_missing_key|own-user|own_user_missing_key.json|1|Missing required key \"email\" (expected a string)"
    "register_good|register|register_good.json|0|\"visibility_policy\": \"followed\""
    "register_missing_key|register|register_missing_key.json|1|Missing required key \"queue_id\" (expected a string)"
    "events_good|events|events_good.json|0|message 1 read"
    "events_one_bad|events|events_one_bad.json|0|skipped: WireFormatError: Missing required key \"messages\" (expected an array)"
    "events_missing_key|events|events_missing_key.json|1|Missing required key \"result\" (expected a string)"
    "error_good|error|error_good.json|0|\"code\": \"INVALID_API_KEY\""
    "error_missing_key|error|error_missing_key.json|1|Missing required key \"msg\" (expected a string)"
    "unknown_kind|bogus|error_good.json|2|unknown kind \"bogus\""
    "missing_file|error|no_such_file.json|2|cannot read"
    "not_json|error|../tests.cmake|2|is not a JSON object"
    "help|--help||0|drafts-created"
)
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
