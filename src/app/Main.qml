import QtQuick

// The main window the start-up loads.
HalvoryApp {
}
