import QtQuick

// The page of the route "/paste-base-url".
PasteBaseUrlView {
}
