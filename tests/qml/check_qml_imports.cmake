# Every QML file of the module imports Halvory itself: a file's implicit
# import of its own folder brings the module's QML files of that folder only,
# not its C++ types (App, Theme, Texts, ...), which qmllint still resolves.
file(GLOB_RECURSE qml_files "${QML_DIR}/*.qml")
set(missing "")
foreach(qml_file IN LISTS qml_files)
    file(STRINGS "${qml_file}" imports REGEX "^import Halvory$")
    if(NOT imports)
        list(APPEND missing "${qml_file}")
    endif()
endforeach()
if(missing)
    list(JOIN missing "\n  " listed)
    message(FATAL_ERROR "QML files without \"import Halvory\":\n  ${listed}")
endif()
